// The members that tell whether and how a document is shown, and its flag `disclosed`.
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "objects/doc/doc_object.h"
#include "tezra/host/application.h"
#include "tezra/host/shell.h"

namespace {

constexpr char kDisclosedKey[] = "disclosed";

const EventList kMayDisclose{kBatchExec, kConsoleExec, kDocOpen, {"Page", "Open"}};

bool IsHidden(DocCall& call) {
  const QVDoc window = HostApplication_DocFromPDDoc(call.Document());
  const QVWindow frame = window ? HostApplication_DocGetWindow(window) : nullptr;
  return !frame || !HostApplication_WindowIsVisible(frame);
}

bool IsExternal(DocCall& call) { return HostApplication_IsDocExternal(call.Window()); }

bool IsModal(DocCall&) { return HostApplication_IsModal(); }

bool IsInCollection(DocCall& call) {
  const QVDoc window = HostApplication_DocFromPDDoc(call.Document());
  return window && HostShell_IsDocInCollection(window);
}

// These three take a plain Call, since they outlive the document.
bool IsClosed(Call& call) { return IsDead(call.self()); }

bool IsDisclosed(Call& call) { return GetPrivateNumber(call.self(), kDisclosedKey) != 0; }

void SetDisclosed(Call& call, bool disclosed) {
  call.RequirePrivilege(kMayDisclose);
  SetPrivateNumber(call.self(), kDisclosedKey, disclosed);
}

constexpr Member kMembers[] = {
    Getter<IsHidden>("hidden"),
    Getter<IsExternal>("external"),
    Getter<IsClosed>("closed"),
    Getter<IsModal>("isModal"),
    Getter<IsInCollection>("isInCollection"),
    Property<IsDisclosed, SetDisclosed>("disclosed"),
};

}  // namespace

constinit const MemberList kDocStateMembers = kMembers;

bool MaySee(TZObject docObject) {
  return GetPrivateNumber(docObject, kDisclosedKey) != 0 ||
         TZIsOperationAllowed(TZObjectGetContext(docObject), kBatchOrConsole);
}

bool MayClose(PDDoc doc) {
  if (doc == CallingDocument()) return true;
  const TZObject docObject = TZDocObjFromPDDoc(doc);
  return docObject && MaySee(docObject);
}
