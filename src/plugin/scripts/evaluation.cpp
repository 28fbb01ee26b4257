// Running a text in a scope, and the callbacks of the plug-in's contexts.
#include "plugin/scripts/evaluation.h"

#include <chrono>
#include <vector>

#include "foundation/alert.h"
#include "foundation/time_record.h"
#include "foundation/unix/platform.h"
#include "plugin/scripts/upcalls.h"
#include "runtime/context.h"
#include "runtime/script.h"
#include "tezra/host/application.h"
#include "tezra/unicode.h"

namespace {

std::vector<PDDoc> s_activeDocs;
std::u16string s_docScriptName;
bool s_loadingScripts = false;
bool s_terminated = false;

// A run that may not be cut short, as the reading of the globals that are to be saved, gets this
// long from its start once a stop is asked for: that reading takes far less, and a line of its
// file that never ends must not keep the stop from ending the run.
constexpr std::chrono::milliseconds kUnstoppableAfterStop(200);
// Of the innermost run; code that native code calls outside any run has none and stops at once.
std::chrono::steady_clock::time_point s_runStart;

bool StopIsDue(TZContext context) {
  return mdGetCancelState() &&
         (GetJSAbortAllowed(context) ||
          std::chrono::steady_clock::now() - s_runStart > kUnstoppableAfterStop);
}

}  // namespace

bool QTZEvaluateScript(TZContext context, TZObject scope, std::u16string_view text,
                       const char* name, TZVal result, QSBool abortAllowed, bool userCode) {
  // Once a stop is asked for, whatever would come to run next, as a document's close script or
  // a timer that falls due while the run unwinds, does not start.
  if (abortAllowed && mdGetCancelState()) return false;
  const ScopedValue started(s_runStart, std::chrono::steady_clock::now());
  const TempScope temporaries(context);
  const TZExec exec = TZExecCreate(scope, kTemporary);
  if (userCode) TZExecSetUserCode(exec);
  return TZExecScript(exec, TZScriptCreateFromUnits(context, kTemporary, text, name, 1), result,
                      abortAllowed);
}

void ConsoleWriteCallBack(TZContext, const char* text) {
  miPrintToJSConsole(CQSText::FromPdfText(TerminatedBytes(text)).get());
}

QSBool ErrorCallBack(TZContext, int32_t, int32_t, const char* message, void*) {
  miDisplayJSConsole();
  PrintErrorToJSConsole(message);
  return true;
}

bool GetCancelOrTimeState(TZContext context) {
  const uint32_t expiry = TZGetExecExpireTime();
  if (expiry != 0 && expiry <= miTimeSecs()) {
    TZSetExecExpireTime(0);
    return true;
  }
  return GetJSAbortAllowed(context) && mdGetCancelState();
}

QSBool QTZBranchCallback(TZContext context) {
  // The user's own request to stop is not the check of a script that runs long.
  if (StopIsDue(context)) return false;
  if (!g_bAppInited || !GetCancelOrTimeState(context)) return true;
  return s_loadingScripts &&
         CQVAlertEx().IDisplay(AlertIcon::kQuestion, AlertButtons::kYesNo,
                               IDS_JSWARNING_CANCELSCRIPTEXECUTION) == AlertAnswer::kYes;
}

void TZPushActiveDoc(PDDoc doc) { s_activeDocs.push_back(doc); }

void TZPopActiveDoc() {
  if (!s_activeDocs.empty()) s_activeDocs.pop_back();
}

PDDoc TZGetActiveDoc() {
  return s_activeDocs.empty() ? HostApplication_DocGetPDDoc(HostApplication_GetActiveDoc())
                              : s_activeDocs.back();
}

void TZGetCurrentDocScriptName(QSText name) {
  HostData_CopyTextInto(name, CQSText(s_docScriptName).get());
}

void TZSetCurrentDocScriptName(QSConstText name) { s_docScriptName = TextUnits(name); }

QSBool TZEnsureScriptsAreLoaded() { return TZContextScriptsLoaded(TZGetPrivateContext()); }

bool QJSGetLoadingScriptsFlag() { return s_loadingScripts; }

void QJSSetLoadingScriptsFlag(bool loading) { s_loadingScripts = loading; }

LoadingScripts::LoadingScripts()
    : loading_(s_loadingScripts, true), docScriptName_(s_docScriptName, s_docScriptName) {}

LoadingScripts::LoadingScripts(QSConstText docScriptName)
    : loading_(s_loadingScripts, true),
      docScriptName_(s_docScriptName, std::u16string(TextUnits(docScriptName))) {}

bool QJSGetTerminatedFlag() { return s_terminated; }

void QJSSetTerminatedFlag() { s_terminated = true; }
