// The members that close a document and raise its window.
#include "foundation/extension.h"
#include "foundation/host_error.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "plugin/scripts/doc_flags.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"

namespace {

constexpr EventKind kDocClose{"Doc", "Close"};

// The event on top of the stack, if the document is its target.
TZObject CurrentEventOf(PDDoc doc) {
  const TZObject event = TZEventStackGetTop();
  const TZObject target = event ? TZEventGetTarget(event, kTemporary) : nullptr;
  return target && GetPrivate<PDDoc>(target, kPDDocKey) == doc ? event : nullptr;
}

bool IsOpening(PDDoc doc) {
  const TZObject event = CurrentEventOf(doc);
  return event && (TZEventIs(event, kDocOpen) ||
                   TZEventGetKind(event).name == HostKernel_AtomFromString("Init"));
}

bool IsClosing(PDDoc doc) {
  const TZObject event = CurrentEventOf(doc);
  return event && TZEventIs(event, kDocClose);
}

bool CloseDocIfOpenProc(QVDoc window, void* wanted) {
  if (window != wanted) return true;
  HostApplication_CloseDoc(window, /*noSave=*/false);
  return false;
}

// By now the window may be gone, so it is looked for among the open ones.
void DeferredCloseDocProc(void* window) {
  if (HostApplication_QueryDocState(static_cast<QVDoc>(window))) return;
  HostApplication_EnumDocs(CloseDocIfOpenProc, window);
}

// Gives up one of the scripts' references, also when the save fails, and never anyone else's.
void CloseWithoutWindow(PDDoc doc, bool noSave) {
  const bool heldByScripts = QTZGetPDDocRefCount(doc) > 0;
  if (heldByScripts) QTZAddPDDocRefCount(doc, -1);
  const QSErrorCode error = CatchHostError([&] {
    if (!noSave) HostDocument_Save(doc, PDSaveFlags::kNone, /*path=*/nullptr, /*fileSys=*/nullptr);
  });
  if (heldByScripts) HostDocument_ReleaseDocument(doc);
  if (error != kNoError) throw ScriptError::Raise(error);
}

void CloseDoc(DocCall& call) {
  bool noSave = false, retryWhenIdle = false;
  call.Parse(Optional("bNoSave", noSave), Optional("rsvd1", retryWhenIdle));

  const PDDoc doc = call.Document();
  if (IsOpening(doc)) throw ScriptError::NotSupported();
  const QVDoc window = HostApplication_DocFromPDDoc(doc);
  if (!window) return CloseWithoutWindow(doc, noSave);
  if (HostApplication_IsDocExternal(window)) throw ScriptError::NotSupported();

  if (retryWhenIdle && noSave && call.IsPrivileged(kBatchOrConsole)) {
    HostApplication_RegisterDeferredProc(MakeCallback(DeferredCloseDocProc), window);
  }
  if (!IsClosing(doc)) HostApplication_CloseDoc(window, noSave);
}

// Has no dead test: a closed document gives GeneralError.
void BringToFront(Call& call) {
  const QVDoc window = HostApplication_DocFromPDDoc(call.Private<PDDoc>(kPDDocKey));
  if (!window || HostApplication_IsDocExternal(window)) return;
  const QVWindow frame = HostApplication_DocGetWindow(window);
  if (frame) HostApplication_WindowBringToFront(frame);
}

constexpr Member kMembers[] = {
    Method<CloseDoc>("closeDoc"),
    Method<BringToFront>("bringToFront"),
};

}  // namespace

constinit const MemberList kDocWindowMembers = kMembers;
