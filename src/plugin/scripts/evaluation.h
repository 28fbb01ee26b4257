// Running a text in a scope, and the state that the script layer keeps about what is running.
#pragma once

#include <string_view>

#include "foundation/text.h"
#include "runtime/upcalls.h"
#include "tezra/owned.h"

// Whether the text ran to its end. `result` may be null. `userCode` as TZExecSetUserCode.
bool QTZEvaluateScript(TZContext context, TZObject scope, std::u16string_view text,
                       const char* name, TZVal result, QSBool abortAllowed, bool userCode = false);

// Whether the user has cancelled the run or its time is up. The expiry fires only once.
bool GetCancelOrTimeState(TZContext context);

// Lets other plug-ins say which document a script works on.
void TZPushActiveDoc(PDDoc doc);
void TZPopActiveDoc();
// The one pushed last, else that of the window in front, else null.
PDDoc TZGetActiveDoc();

// The name of the document-level script that is running; empty when none is.
void TZGetCurrentDocScriptName(QSText name);
// Contract only: nothing in Tezra calls it.
void TZSetCurrentDocScriptName(QSConstText name);

// Makes the private context if need be.
QSBool TZEnsureScriptsAreLoaded();

bool QJSGetLoadingScriptsFlag();
// Contract only: nothing in Tezra calls it.
void QJSSetLoadingScriptsFlag(bool loading);

// Says for a scope that folder-level scripts, or a named document-level script, are being loaded.
class [[nodiscard]] LoadingScripts {
 public:
  LoadingScripts();
  explicit LoadingScripts(QSConstText docScriptName);

 private:
  ScopedValue<bool> loading_;
  ScopedValue<std::u16string> docScriptName_;
};

// Until the application has initialised, no script is ever stopped.
inline bool g_bAppInited = false;

// After this no context is made any more.
void QJSSetTerminatedFlag();
