// Scripts and their runs.
#pragma once

#include <string>
#include <string_view>

#include "tezra/script.h"

// The text is trimmed, so lines count from the first one that is not blank. `text` is marked or in
// the host encoding.
TZScript TZScriptCreate(TZContext context, QSBool temporary, const char* text, const char* fileName,
                        int32_t firstLine);
TZScript TZScriptCreateFromPlatformUCSString(TZContext context, QSBool temporary,
                                             const char16_t* text, const char* fileName,
                                             int32_t firstLine);
// Keeps embedded zeros.
TZScript TZScriptCreateFromUnits(TZContext context, QSBool temporary, std::u16string_view text,
                                 const char* fileName, int32_t firstLine);
void TZScriptDestroy(TZScript script);
TZContext TZScriptGetContext(TZScript script);
void TZScriptSetPrivateData(TZScript script, const char* key, void* value);
void* TZScriptGetPrivateData(TZScript script, const char* key);

// Whether the text compiles. An error goes to the context's reporters.
QSBool TZScriptCheckSyntax(TZContext context, TZScript script);
QSBool TZCompileScript(TZContext context, const char* text, const char* fileName,
                       int32_t firstLine);

// The compiled script as an image for this build of the engine; empty after a reported error.
std::string TZScriptFreeze(TZScript script);
// A script that runs such an image. Null for one that is damaged or from another build, and outside
// start-up, since the engine does not verify byte code.
TZScript TZScriptThaw(TZContext context, QSBool temporary, std::string_view image,
                      const char* fileName);

// An exec record names the object that is the scope and `this` of a run.
TZExec TZExecCreate(TZObject scope, QSBool temporary);
void TZExecDestroy(TZExec exec);
TZObject TZExecGetObject(TZExec exec);
void TZExecSetPrivateData(TZExec exec, const char* key, void* value);
void* TZExecGetPrivateData(TZExec exec, const char* key);
// Makes the text of the exec's runs user code, whatever their event, as that of a timer that user
// code set: it runs in the realm of the scope's context, on none of a document's standard classes.
// The event alone decides what it may do.
void TZExecSetUserCode(TZExec exec);

// Runs the script and then the promise jobs that it queued. An uncaught exception goes to the
// context's reporters and does not outlive the run. `result` may be null.
QSBool TZExecScript(TZExec exec, TZScript script, TZVal result, QSBool abortAllowed);
// The same with an expiry time, which the context's branch procedure enforces.
QSBool TZExecScriptWithTime(TZExec exec, TZScript script, TZVal result, uint32_t seconds,
                            QSBool abortAllowed);

// In seconds since 1970; 0 is none.
void TZSetExecExpireTime(uint32_t time);
uint32_t TZGetExecExpireTime();

// The scope of the innermost run, or null.
TZObject TZExecGetThis();
// Lets native code stand in for a run in that scope.
QSBool TZExecPushThis(TZObject object);
void TZExecPopThis();

// The program-wide switch that those who start scripts consult. The setter answers the new setting.
QSBool TZGetExecScriptFlag();
QSBool TZSetExecScriptFlag(QSBool enable);
