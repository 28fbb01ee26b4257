// What happens when the application starts, idles and quits.
#include "plugin/entry/life_cycle.h"

#include "foundation/host_error.h"
#include "foundation/local_strings.h"
#include "foundation/notifications.h"
#include "foundation/time_record.h"
#include "foundation/unix/platform.h"
#include "foundation/unix/windows.h"
#include "objects/app/fdf.h"
#include "objects/app/full_screen.h"
#include "objects/app/global.h"
#include "objects/app/plugins.h"
#include "objects/app/thermometer.h"
#include "objects/doc/doc_classes.h"
#include "objects/doc/doc_members.h"
#include "objects/doc/doc_object.h"
#include "plugin/entry/document_notifications.h"
#include "plugin/scripts/batch_command.h"
#include "plugin/scripts/doc_flags.h"
#include "plugin/scripts/doc_triggers.h"
#include "plugin/scripts/evaluation.h"
#include "plugin/scripts/globals_files.h"
#include "plugin/scripts/javascript_action.h"
#include "plugin/scripts/script_folders.h"
#include "plugin/scripts/script_store.h"
#include "plugin/scripts/upcalls.h"
#include "plugin/security/black_list.h"
#include "runtime/clients.h"
#include "runtime/context.h"
#include "ui/dialogs/doc_actions.h"
#include "ui/prefs/js_prefs.h"

namespace {

// Ties the script layer to the host's events and ends it again. JSInit registers the
// notifications, the idle collection and a deferred start, while the script objects are set up
// only when the host tells that it did initialize. Either the quit notification or JSTerm runs
// QJSTerm, and the terminated flag makes the later one skip it. A failed save of the globals is
// raised to the host in the first case and printed to the console in the second.
constexpr uint32_t kCollectionPeriod = 12 * kTicksPerSecond;

// The idle calls still to skip: one for each second that the last collection took.
std::time_t IdleGCCounter = 0;

// Slows itself down when collecting is slow. After a collection of 3 seconds the next three calls
// only count down and the fourth may collect again, about 48 seconds later at a period of 12. One
// that ends within the same second causes no skipping.
void IdleGCProc(void*) {
  if (IdleGCCounter > 0) {
    --IdleGCCounter;
  } else if (TZAreScriptsLoaded() && IsGCEnabled()) {
    const std::time_t start = miTimeSecs();
    TZDoGC(TZGetPrivateContext());
    IdleGCCounter = miTimeSecs() - start;
  }
}

QSBool TezraStringGetProc(const char* key, QSText text, void*) {
  // The answer is true whatever the lookup yields, so the caller cannot tell an unknown key from
  // it.
  miGetLocalStringExFromStrID(key, text);
  return true;
}

void JSAppDidInit() {
  JSBlackListInit();
  TZRegisterGetStringFast("TezraString", TezraStringGetProc, nullptr);
  QTZPlugInInit();
  QTZProgressMonitorInit();
  QTZFullScreenInit();
  CQTZFDF::Register();
  QTZDocInit();
  QTZDocClassesInit();
  QTZOpenedAttachmentsInit();
  QTZWordFinderInit();
  QTZInfoInit();
  QTZDocTriggersInit();
}

// Answers why the persistent globals could not be saved, if they could not.
std::optional<std::string> QJSTerm() {
  // The globals are saved first, while the context still exists; a failure is kept and the rest of
  // the clean-up goes on.
  std::optional<std::string> failure = QTZSaveGlobalVariables();
  QJSSetTerminatedFlag();
  TZContextDestroy(TZPeekPrivateContext());
  UnregisterJavaScriptTrustManagerActionHandler();
  ForgetDocObjects();
  CScriptStore().clear();
  ForgetLoadedGlobals();
  return failure;
}

void AppInitedHdl(void*) { g_bAppInited = true; }

void AppDidInitHdl(void*) { JSAppDidInit(); }

void DocViewWillCloseHdl(QVDoc window, void*) {
  const PDDoc doc = HostApplication_DocGetPDDoc(window);
  // A window without a document has nothing to clean up.
  if (!doc) return;
  QTZProgressMonitorWillClose(doc);
  TZSetDocClosing(doc, false);
  TZDebuggerDocClose(doc);
}

// A failed save of the globals reaches the host as the failure of its quit, as any failed save.
void AppWillQuitHdl(void*) {
  std::optional<std::string> failure;
  if (!QJSGetTerminatedFlag()) failure = QJSTerm();
  UnregisterNotification<Notification::kDocViewWillClose>(DocViewWillCloseHdl);
  // Raised last, so that the engine is ended and the handler unregistered however the host deals
  // with the error.
  if (failure) RaiseHostError(kErrorFileWrite, *failure);
}

// Installed scripts may add to the application, so they must not wait for the first other script.
void DeferredPrivateContextProc(void*) {
  if (TZHasUserScripts()) TZGetPrivateContext();
}

void QJSInit() { HostApplication_RegisterDeferredProc(DeferredPrivateContextProc, nullptr); }

void RegisterJSNotifications() {
  RegisterNotificationWithPriority<Notification::kAppInitialized>(AppInitedHdl, kLatePriority);
  RegisterNotificationWithPriority<Notification::kAppDidInitialize>(AppDidInitHdl, kLatePriority);
  RegisterNotificationWithPriority<Notification::kAppWillQuit>(AppWillQuitHdl, kEarlyPriority);
  RegisterNotification<Notification::kDocViewWillClose>(DocViewWillCloseHdl);
  // The period is also the unit of IdleGCCounter, since each idle call counts it down by one.
  HostApplication_RegisterIdleProc(MakeCallback(IdleGCProc), nullptr, kCollectionPeriod);
}

}  // namespace

void JSInit() {
  mdInitUtils();
  QJSInit();
  RegisterJSNotifications();
  JSInstallJSAction();
  JSInstallJSCommand();
  initJSPrefs();
  AdvancedJSMenuGroupCleanup();
  InstallDocActionsMenuItem();
}

void JSTerm() {
  if (QJSGetTerminatedFlag()) return;
  if (const auto failure = QJSTerm()) PrintErrorToJSConsole(*failure);
}
