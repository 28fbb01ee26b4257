// Script classes that have a constructor, or procedures for all their objects.
#pragma once

#include "tezra/script.h"

// Makes a class, which lasts as long as the context, and its constructor as a property of `parent`.
// `construct` gets each new object, the class name, the arguments and the value of `new`.
TZClass TZClassCreate(TZContext context, TZObject parent, TZObject prototype, const char* name,
                      TZCallProc construct);
TZObject TZClassInstantiate(TZClass scriptClass, TZContext context, QSBool temporary,
                            TZObject arguments);

const char* TZClassGetName(TZClass scriptClass);
// The prototype given to TZClassCreate; no reference is taken.
TZObject TZClassGetProto(TZClass scriptClass);

// These serve the objects made afterwards, and do nothing for a standard class. The get and set
// procedures see every name that is not a member's.
void TZClassSetGetProc(TZClass scriptClass, TZGetProc proc);
void TZClassSetSetProc(TZClass scriptClass, TZSetProc proc);
void TZClassSetEnumProc(TZClass scriptClass, TZClassEnumProc proc);
// Makes the objects callable.
void TZClassSetCallProc(TZClass scriptClass, TZClassCallProc proc);
// Lets `new` apply to the objects themselves, which calls the construct procedure with that object.
void TZClassEnableGenericContructProc(TZClass scriptClass);
