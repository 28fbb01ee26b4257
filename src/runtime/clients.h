// The registries through which modules and other plug-ins extend contexts that they do not own.
//
// Registrations last until the plug-in is unloaded, and registering twice runs twice. A null class
// name is refused.
#pragma once

#include "tezra/script.h"

// Called when a context is set up and torn down; either may be null. Only contexts made after the
// registration are set up; a client that comes after the private context is warned of on standard
// error.
QSBool TZRegisterClientInitTerm(TZClientProc init, TZClientProc term, void* data);
// The same for the plug-in's own modules, which may come late: the private context, if it is there
// already, is set up at once.
void RegisterOwnClient(TZClientProc init, TZClientProc term, void* data);
void TZInitClients(TZContext context);
// Does nothing before the private context has loaded its scripts.
void TZTermClients(TZContext context);

// Called for every object announced under the class name, as new and as destroyed.
QSBool TZRegisterClientTZObject(TZClientObjectProc proc, const char* className);
QSBool TZClientAddTZObject(TZContext context, TZObject object, const char* className);
QSBool TZRegisterClientTZObjectDestroy(TZClientObjectProc proc, const char* className);
QSBool TZClientTZObjectDestroy(TZContext context, TZObject object, const char* className);

// Makes objects of a class for those who know only its name. The procedure runs in a temporary
// scope of its own; the object that it answers becomes a temporary of the caller's scope.
QSBool TZObjectSetConstruct(TZClientConstructProc proc, const char* className);
TZObject TZObjectNewTZObject(TZContext context, const char* className, void* data);

// Gives every later context a global object of that name whose properties the getter answers.
QSBool TZRegisterGetStringFast(const char* name, TZGetStringProc proc, void* data);
void TZGetStringFastInit(TZContext context);

QSBool TZPrintToJSConsole(const char* text);
// These two are only stored. The first answers the previous setting.
QSBool TZSetPrintToConsoleEnabled(QSBool enable);
QSBool TZRegisterConsolePrint(TZConsolePrintProc proc, void* data);
