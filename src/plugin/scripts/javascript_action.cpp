// Reads, writes and performs JavaScript actions.
#include "plugin/scripts/javascript_action.h"

#include "foundation/atoms.h"
#include "foundation/extension.h"
#include "foundation/host_error.h"
#include "foundation/local_strings.h"
#include "foundation/memory.h"
#include "foundation/str_class.h"
#include "foundation/stream.h"
#include "hostdata/pdf/null_action.h"
#include "plugin/scripts/doc_flags.h"
#include "plugin/scripts/document_scripts.h"
#include "plugin/scripts/run_with_event.h"
#include "plugin/scripts/upcalls.h"
#include "runtime/context.h"
#include "runtime/event.h"
#include "runtime/typed_values.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "tezra/unicode.h"

namespace {

// A script of more bytes is stored as a compressed stream.
constexpr size_t kLongestStringScript = 256;

// The event of an action that comes without an occasion and may not share the running event.
constexpr EventKind kDocExec{"Doc", "Exec"};
constexpr EventKind kPageOpen{"Page", "Open"};

// The bytes are handed over uncompressed, as kDecoded says, while the Filter entry names the
// compression of the stored stream.
CosObj NewCompressedStream(CosDoc document, std::string_view bytes) {
  const CosObj filters = HostObjects_NewArray(document, kDirect);
  HostObjects_ArrayPut(filters, 0, HostObjects_NewName(document, kDirect, FlateDecode_K));
  const CosObj attributes = HostObjects_NewDict(document, kDirect);
  HostObjects_DictPut(attributes, Filter_K, filters);
  const OwnedStream source(HostUtility_OpenMemoryStream(bytes.data(), bytes.size()));
  return HostObjects_NewStream(document, source.get(), CosStreamForm::kDecoded, attributes);
}

// The limit applies to the bytes after the encoding has been chosen, not to characters: 256 bytes
// still make a string, 257 a stream. `bytes` points into `stored`, which must therefore live until
// the object is made.
CosObj NewScriptObject(CosDoc document, TZConstStr text) {
  const CTZStr stored(TZStrCopySetEncodingImpl(text, TZEncoding::kDetect));
  const std::string_view bytes = TZStrView(stored.get());
  return bytes.size() > kLongestStringScript
             ? NewCompressedStream(document, bytes)
             : HostObjects_NewString(document, kDirect, bytes.data(), bytes.size());
}

// An action may share the running script's event only if that gives it nothing: no privilege, no
// way past the switch that turns JavaScript off, and no other document as the target.
bool MayShareRunningEvent(PDDoc doc) {
  const TZObject event = TZEventStackGetTop();
  if (!event || TZIsUserEventOnTop() || TZIsAlwaysRunEvent(event)) return false;
  const PDDoc target = GetPrivate<PDDoc>(TZEventGetTarget(event, kTemporary), kPDDocKey);
  // A target without a document passes; otherwise it must be this very document, so a null `doc`
  // does not match an event that has one.
  return !target || target == doc;
}

// Chooses the event under which the script runs: one built from the occasion, the running one if
// MayShareRunningEvent allows it, or else a new Doc/Exec. A closing document runs nothing.
void Perform(PDDoc doc, PDAction action, const QVActionContext* occasion) {
  const CTZStr text(nullptr, TZEncoding::kUnicode);
  if (TZDocClosing(doc) || !TZPDActionGetJavaScript(action, text.get())) return;
  const std::u16string script = TZStrUnits(text.get());
  const TZContext context = TZGetPrivateContext();
  const TempScope scope(context);

  if (occasion) {
    const TZObject event = TZEventNewFromQVActionContext(doc, context, nullptr, occasion);
    // Before a Page/Open script the document-level scripts have their turn, and when that answers
    // false the page's script does not run.
    if (doc && TZEventIs(event, kPageOpen) && !EnsureDocLevelScripts(doc)) return;
    const ActionOfEvent running(event, action);
    RunScript(doc, script, event);
  } else if (MayShareRunningEvent(doc)) {
    const ActionOfEvent running(TZEventStackGetTop(), action);
    // This event is already on top of the stack, so it is not pushed a second time.
    RunScript(doc, script, TZEventStackGetTop(), {.pushEvent = false});
  } else {
    RunScript(doc, script, NewEvent(context, kDocExec));
  }
}

void JSActionPerformProc(void*, const PDAction* action, QVDoc window,
                         const QVActionContext* occasion) {
  // Host errors are caught here, so that none passes out of the callback into the host's code.
  CatchHostError([&] { Perform(HostApplication_DocGetPDDoc(window), *action, occasion); });
}

// Edits the actions' scripts as one: the editor shows the script that they share, or nothing when
// they differ, and an accepted change goes to every one of them.
QSBool JSActionEditProc(void*, QVDoc, const PDAction* actions, size_t count) {
  QSBool accepted = false;
  CatchHostError([&] {
    std::u16string shared;
    for (size_t i = 0; i < count; ++i) {
      // Starts as an empty text because an action without a script entry leaves it untouched and
      // still counts as read.
      const CTZStr script("", TZEncoding::kUnicode);
      // An action that is no dictionary ends the edit before the editor is shown, and the answer
      // is false.
      if (!TZPDActionGetJavaScript(actions[i], script.get())) return;
      if (i == 0) {
        shared = TZStrUnits(script.get());
      } else if (TZStrUnits(script.get()) != shared) {
        shared.clear();
        break;
      }
    }
    char* edited = nullptr;
    accepted = TZEditJavaScript(ToUtf8(shared).c_str(), &edited, true);
    // Takes over the editor's block at once, so that it is released on every way out below.
    const HostBlock<char> owned(edited);
    // The comparison is with what the editor was given. For differing scripts that was an empty
    // text, so accepting it empty leaves them all as they are.
    if (!accepted || !edited || FromUtf8(edited) == shared) return;
    const CTZStr text(edited, TZEncoding::kPlatform);
    for (size_t i = 0; i < count; ++i) {
      if (!TZPDActionSetJavaScript(actions[i], text.get())) return;
    }
  });
  return accepted;
}

}  // namespace

// True means that the action is a dictionary, not that it has a script: without a JS entry `text`
// keeps what the caller put in it. A host error gives false.
bool TZPDActionGetJavaScript(PDAction action, TZStr text) {
  return OrOnHostError(false, [&] {
    const CosObj object = HostDocument_ActionGetObject(action);
    if (HostObjects_GetType(object) != CosType::kDict) return false;
    if (HostObjects_DictKnown(object, JS_K)) {
      TZStrSetBytesFromCosObj(text, HostObjects_DictGet(object, JS_K));
    }
    return true;
  });
}

bool TZPDActionSetJavaScript(PDAction action, TZConstStr text) {
  return OrOnHostError(false, [&] {
    const CTZStr old(nullptr, TZEncoding::kPdfDoc);
    // The texts are compared as units, so a mere difference of encoding does not count, and an
    // equal script leaves the action's object unwritten.
    if (!TZPDActionGetJavaScript(action, old.get()) || TZStrUnits(old.get()) != TZStrUnits(text)) {
      const CosObj object = HostDocument_ActionGetObject(action);
      HostObjects_DictPut(object, JS_K, NewScriptObject(HostObjects_GetDocument(object), text));
    }
    return true;
  });
}

// A null text and a host error both give the null action, so callers get no separate sign of
// failure.
PDAction TZPDActionNewJavaScript(CosDoc document, TZConstStr text) {
  if (TZStrIsNull(text)) return PIPDActionNewNull();
  return OrOnHostError(PIPDActionNewNull(), [&] {
    const CosObj object = HostObjects_NewDict(document, kIndirect);
    HostObjects_DictPut(object, S_K, HostObjects_NewName(document, kDirect, JavaScript_K));
    HostObjects_DictPut(object, JS_K, NewScriptObject(document, text));
    return HostDocument_ActionFromObject(object);
  });
}

void JSInstallJSAction() {
  const QVActionHandler earlier = HostApplication_GetActionHandler(JavaScript_K);
  QVActionHandlerProcs procs;
  // Starting from the earlier handler's procedures keeps all of them but the two replaced below.
  if (earlier) procs = *HostApplication_GetActionHandlerProcs(earlier);
  procs.perform = MakeCallback(JSActionPerformProc);
  procs.edit = MakeCallback(JSActionEditProc);
  HostApplication_RegisterActionHandler(&procs, nullptr, JavaScript_K.key(),
                                        LocalText(IDS_ACTION_JAVASCRIPT).c_str());
}

// Records the action on the event while its script runs. What is stored is the address of this
// object's own member, so the object must stay where it is until the run ends.
ActionOfEvent::ActionOfEvent(TZObject event, PDAction action)
    : event_(event), action_(action), previous_(TZObjectGetPrivateData(event, kActionKey)) {
  TZObjectSetPrivateData(event_, kActionKey, &action_);
}

// Putting back the previous pointer lets these nest: when an action shares the running event, the
// outer action is on record again once the inner one ends.
ActionOfEvent::~ActionOfEvent() { TZObjectSetPrivateData(event_, kActionKey, previous_); }
