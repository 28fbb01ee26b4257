// Runs the scripts of a document's triggers when it is saved, printed or closed.
#include "plugin/scripts/doc_triggers.h"

#include "foundation/atoms.h"
#include "foundation/extension.h"
#include "foundation/host_error.h"
#include "foundation/notifications.h"
#include "foundation/str_class.h"
#include "hostdata/cos/smart_page.h"
#include "plugin/scripts/doc_flags.h"
#include "plugin/scripts/javascript_action.h"
#include "plugin/scripts/run_with_event.h"
#include "plugin/scripts/triggers.h"
#include "plugin/scripts/upcalls.h"
#include "runtime/context.h"
#include "runtime/event.h"
#include "runtime/typed_values.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "tezra/host/objects.h"
#include "tezra/host/shell.h"
#include "tezra/owned.h"

namespace {

// Set while a will-save script runs, so that a save that it starts runs no second one.
bool g_willSaveRunning = false;

// The script of an action, or nothing.
std::u16string ScriptOf(PDAction action) {
  const CTZStr text(nullptr, TZEncoding::kUnicode);
  // The action is checked first, so the script of an invalid one is never asked for. Callers can
  // therefore pass on whatever a lookup gave and need only test for an empty script.
  if (!HostDocument_ActionIsValid(action) || !TZPDActionGetJavaScript(action, text.get())) {
    return {};
  }
  return TZStrUnits(text.get());
}

// Ties the action to the event for as long as the script runs; `running` has to stay alive until
// RunScript returns. The script's own result is dropped, so a failing trigger does not stop the
// save, print or close through an answer here.
void RunAction(PDDoc doc, PDAction action, const std::u16string& script, TZObject event) {
  const ActionOfEvent running(event, action);
  RunScript(doc, script, event);
}

}  // namespace

void RunDocTriggerScript(PDDoc doc, QSErrorCode error, QSAtom key, EventKind kind) {
  // Only the did-print handler passes on an error from the host: after a failed print its script
  // does not run.
  if (error != kNoError) return;
  CatchHostError([&] {
    const PDAction action = TZPDDocGetAction(doc, key);
    const std::u16string script = ScriptOf(action);
    // Most of the work is spared when the trigger has no script: neither the document's object nor
    // an event is needed.
    if (script.empty()) return;
    const TZObject object = TZDocObjFromPDDoc(doc);
    if (!object) return;
    const TZContext context = TZObjectGetContext(object);
    // Opened before the event is made and closed after the script has run, so that it spans the
    // event's whole use.
    const TempScope scope(context);
    const TZObject event = NewEvent(context, kind);
    TZEventSetTarget(event, object);
    RunAction(doc, action, script, event);
  });
}

// A document without a window never skips its triggers; for one with a window the shell decides.
bool SkipsSaveTriggers(PDDoc doc) {
  const QVDoc window = HostApplication_DocFromPDDoc(doc);
  return window && HostShell_DocWindowQuery(window);
}

namespace {

void DocWillSaveHdl(PDDoc doc, void*) {
  if (SkipsSaveTriggers(doc) || g_willSaveRunning) return;
  // The flag is shared by all documents, so while one will-save script runs, a save it starts of
  // another document runs no will-save script either. The previous value returns when the handler
  // ends.
  const ScopedValue running(g_willSaveRunning, true);
  RunDocTriggerScript(doc, kNoError, DocWillSave_K, {"Doc", "Will Save"});
}

void DocWillPrintHdl(PDDoc doc, void*) {
  RunDocTriggerScript(doc, kNoError, DocWillPrint_K, {"Doc", "Will Print"});
}

void DocDidPrintHdl(PDDoc doc, QSErrorCode error, void*) {
  RunDocTriggerScript(doc, error, DocDidPrint_K, {"Doc", "Did Print"});
}

// The close action of the page on screen.
void RunPageCloseAction(QVDoc window, PDDoc doc) {
  // A host error ends only the page's part; the close request goes on to the document's own
  // script.
  CatchHostError([&] {
    const QVPageView view = HostApplication_DocGetPageView(window);
    if (!view) return;
    const CosObj dictionary =
        HostDocument_PageGetObject(CSmartPDPage(doc, HostApplication_PageViewGetPageNumber(view)));
    const CosObj actions = HostObjects_DictGet(dictionary, AA_K);
    // A page without additional actions has no dictionary here, and nothing runs.
    if (HostObjects_GetType(actions) != CosType::kDict) return;
    // The Close entry is not tested by itself; ScriptOf gives an empty script for an invalid
    // action.
    const PDAction action = HostDocument_ActionFromObject(HostObjects_DictGet(actions, Close_K));
    const std::u16string script = ScriptOf(action);
    if (script.empty()) return;
    const TZObject object = TZDocObjFromPDDoc(doc);
    if (!object) return;
    const TZContext context = TZObjectGetContext(object);
    const TempScope scope(context);
    const QVActionContext occasion{.object = dictionary,
                                   .type = HostKernel_AtomFromString("Page"),
                                   .name = HostKernel_AtomFromString("Close")};
    // The event is built from the page's dictionary and the pair Page/Close, and the script runs
    // only if that succeeds.
    if (const TZObject event = TZEventNewFromQVActionContext(doc, context, nullptr, &occasion)) {
      RunAction(doc, action, script, event);
    }
  });
}

// Answers true when the window is to stay open, with `mayClose` false. A request that is under way
// already is not handled twice, so that a second one closes without scripts.
bool DocCloseRequestProc(QVDoc window, bool* mayClose) {
  const PDDoc doc = HostApplication_DocGetPDDoc(window);
  if (!doc || TZDocClosingCancelled(doc) || TZDocClosing(doc)) return false;
  // Set before any script runs, so that a close requested by one of these scripts returns at the
  // test above instead of running them again.
  TZSetDocClosing(doc, true);
  RunPageCloseAction(window, doc);
  // The page's script goes first and may cancel the closing, in which case the document's script
  // is not run. That script also needs the document-level scripts to have been loaded.
  if (!TZDocClosingCancelled(doc) && DocScriptsAreLoaded(doc)) {
    RunDocTriggerScript(doc, kNoError, DocWillClose_K, {"Doc", "Close"});
  }
  // Asked again because the document's script may have cancelled since the last test. Without a
  // cancellation the answer is false and `mayClose` is left untouched.
  if (!TZDocClosingCancelled(doc)) return false;
  *mayClose = false;
  return true;
}

}  // namespace

void QTZDocTriggersInit() {
  using enum Notification;
  RegisterNotification<kDocWillSave>(MakeCallback(DocWillSaveHdl));
  RegisterNotification<kDocWillPrint>(MakeCallback(DocWillPrintHdl));
  RegisterNotification<kDocDidPrint>(MakeCallback(DocDidPrintHdl));
  // Closing uses a request procedure where the others use notifications, because its handler has
  // to answer whether the window stays open.
  HostShell_SetDocCloseRequestProc(MakeCallback(DocCloseRequestProc));
}
