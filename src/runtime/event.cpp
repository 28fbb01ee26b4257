// Event objects and the stack of the events under way.
#include "runtime/event.h"

#include "foundation/cabinet.h"
#include "runtime/class.h"
#include "runtime/clients.h"
#include "runtime/context.h"
#include "runtime/members.h"
#include "runtime/upcalls.h"
#include "tezra/host/document.h"

namespace {

// Gives scripts the class of event objects and decides which one they see as the global `event`.
// Each event owns a cabinet with its type, name and return code, and its target is kept as the
// object's companion. Native code makes an event, sets its kind and target, and pushes it; the
// getter of the global then answers the top of the stack, or the prototype when the stack is
// empty. QTZEventInit has to run for a context before events are made in it, because construction
// starts from the prototype's cabinet.
constexpr char kEventClass[] = "Event";
constexpr char kSourceKey[] = "tzoSource";

// One stack serves all contexts. Each entry holds a reference that TZEventStackPush acquired and
// TZEventStackPop releases.
std::vector<TZObject> s_eventStack;

QSAtom AtomOrNull(const char* text) { return text ? HostKernel_AtomFromString(text) : kNullAtom; }

QSBool DestroyCabinet(TZObject event, const char*, TZObject, TZVal) {
  if (const TZEventCab cabinet = TZEventGetCab(event)) HostData_DestroyCabinet(cabinet);
  return true;
}

// Hands the cabinet over to the event: after release() only DestroyCabinet frees it, so it must
// not be destroyed elsewhere.
void Adopt(TZObject event, OwnedCabinet cabinet) {
  TZObjectSetDestructProc(event, DestroyCabinet);
  TZObjectSetPrivateData(event, kEventKey, cabinet.release());
}

const char* Name(Call& call) { return HostKernel_AtomToString(TZEventGetKind(call.self()).name); }

const char* Type(Call& call) { return HostKernel_AtomToString(TZEventGetKind(call.self()).type); }

TZObject Source(Call& call) {
  const TZEventCab cabinet = TZEventGetCab(call.self());
  void* source = nullptr;
  // A host error while reading the pointer is caught here and becomes the getter's Failure(),
  // which is kInvalidGet for a read. An event without a cabinet skips the read and answers null.
  const auto read = [&] { source = HostData_CabinetGetPointer(cabinet, kSourceKey, "TZObject"); };
  if (cabinet && CatchHostError(read) != kNoError) throw call.Failure();
  return static_cast<TZObject>(source);
}

bool ReturnCode(Call& call) {
  const TZEventCab cabinet = TZEventGetCab(call.self());
  return cabinet && HostData_CabinetGetBool(cabinet, kEventReturnCodeKey, false);
}

// Without a cabinet the assignment is dropped silently, and ReturnCode goes on answering false.
void SetReturnCode(Call& call, bool code) {
  const TZEventCab cabinet = TZEventGetCab(call.self());
  if (cabinet) HostData_CabinetPutBool(cabinet, kEventReturnCodeKey, code);
}

constexpr Member kEventMembers[] = {
    Getter<Name>("name"),
    Getter<Type>("type"),
    Getter<Source>("source"),
    Property<ReturnCode, SetReturnCode>("rc"),
};

QSBool ConstructEvent(TZObject event, const char*, TZObject, TZVal result) {
  const TZObject prototype = TZClassGetProto(TZObjectGetClass(event));
  if (!prototype) return false;
  // The event gets its own copy, so setting the kind or `rc` of one event leaves the prototype and
  // other events alone. It starts with whatever the prototype's cabinet holds at that moment.
  Adopt(event, OwnedCabinet(HostData_CopyCabinet(TZEventGetCab(prototype))));
  TZObjectGuardConversions(event);
  TZValSetObject(result, event);
  return true;
}

// The global `event` is a permanent member, so that no script can put its own in place for others.
// The companion of the global object is what it shows between events: the prototype.
QSBool GetCurrentEvent(TZObject scope, const char*, TZVal result) {
  const TZObject global = TZContextGetGlobalObject(TZObjectGetContext(scope));
  TZValSetObject(result, s_eventStack.empty() ? TZObjectGetCompanion(global) : s_eventStack.back());
  return true;
}

// Assigning to it gives the scope a variable of that name, as for any inherited one.
QSBool ShadowCurrentEvent(TZObject scope, const char* name, TZVal value) {
  // On the global object itself the assignment is ignored yet still answers true, so the script
  // sees no error and `event` keeps following the stack.
  if (scope != TZContextGetGlobalObject(TZObjectGetContext(scope))) {
    DefineProperty(scope, name, value);
  }
  return true;
}

constexpr Member kCurrentEvent[] = {{"event", GetCurrentEvent, ShadowCurrentEvent}};

}  // namespace

void QTZEventInit(TZContext context) {
  const TempScope scope(context);
  const TZObject prototype = NewObject(context, kEventClass);
  // The prototype needs its cabinet before TZClassCreate makes the class known, since
  // ConstructEvent copies from it.
  Adopt(prototype, OwnedCabinet(HostData_NewCabinet()));
  TZEventSetKind(prototype, TZEventPair{kNullAtom, kNullAtom});
  HostData_CabinetPutBool(TZEventGetCab(prototype), kEventReturnCodeKey, false);
  AddMembers(prototype, kEventMembers);
  TZClientAddTZObject(context, prototype, kEventClass);

  const TZObject global = TZContextGetGlobalObject(context);
  TZClassCreate(context, global, prototype, kEventClass, ConstructEvent);
  TZObjectSetCompanion(global, prototype);
  AddMembers(global, kCurrentEvent);
  TZObjectSetPropertyPermanent(global, NewValue(context, "event"), true);
}

TZObject TZEventNew(TZContext context, TZObject arguments) {
  const TZObject event = TZObjectCreate(context, kTemporary, kEventClass, arguments);
  if (event) TZObjectGuardConversions(event);
  return event;
}

TZObject NewEvent(TZContext context, EventKind kind) {
  const TZObject event = TZEventNew(context, nullptr);
  TZEventSetKind(event, kind);
  return event;
}

TZObject TZEventNewFromQVActionContext(PDDoc doc, TZContext context, void*,
                                       const QVActionContext* action) {
  const TZObject event = TZEventNew(context, nullptr);
  if (!action) return event;
  // For a bookmark action the target is a Bookmark object built from the document and the action's
  // own object; for other types it is the document's object. Without an action the event keeps no
  // kind or target.
  if (action->type == HostKernel_AtomFromString("Bookmark")) {
    TZBookmarkData data{doc, HostDocument_BookmarkFromPDFObject(action->object)};
    TZEventSetTarget(event, TZObjectNewTZObject(context, "Bookmark", &data));
  } else {
    TZEventSetTarget(event, TZDocObjFromPDDoc(doc));
  }
  TZEventSetKind(event, TZEventPair{action->type, action->name});
  return event;
}

TZEventCab TZEventGetCab(TZObject event) { return GetPrivate<TZEventCab>(event, kEventKey); }

TZEventPair TZEventGetKind(TZObject event) {
  const TZEventCab cabinet = TZEventGetCab(event);
  if (!cabinet) return {kNullAtom, kNullAtom};
  return {HostData_CabinetGetAtom(cabinet, kEventTypeKey, kNullAtom),
          HostData_CabinetGetAtom(cabinet, kEventNameKey, kNullAtom)};
}

void TZEventSetKind(TZObject event, TZEventPair kind) {
  HostData_CabinetPutAtom(TZEventGetCab(event), kEventNameKey, kind.name);
  HostData_CabinetPutAtom(TZEventGetCab(event), kEventTypeKey, kind.type);
}

void TZEventSetKind(TZObject event, EventKind kind) {
  TZEventSetKind(event, TZEventPair{AtomOrNull(kind.type), AtomOrNull(kind.name)});
}

// The type must match in every case, the name only when the kind gives one. An App/Init event
// matches {"App", "Init"} and {"App", nullptr}, but not {"App", "Exec"}.
bool TZEventIs(TZObject event, EventKind kind) {
  const TZEventPair actual = TZEventGetKind(event);
  return actual.type == AtomOrNull(kind.type) &&
         (!kind.name || actual.name == AtomOrNull(kind.name));
}

QSBool TZEventSetTarget(TZObject event, TZObject target) {
  const TZContext context = TZObjectGetContext(event);
  const TempScope scope(context);
  // The target is stored twice: as the companion, which TZEventGetTarget reads, and as the
  // property `target` for scripts. Changing the property therefore does not change what native
  // code gets.
  TZObjectSetCompanion(event, target);
  return TZObjectDefine(event, NewValue(context, "target"), NewValue(context, target));
}

TZObject TZEventGetTarget(TZObject event, QSBool temporary) {
  const Owned<TZVal, TZValDestroy> target(
      TZValCreateObject(TZObjectGetContext(event), kLasting, TZObjectGetCompanion(event)));
  return TZValGetObject(target.get(), temporary);
}

TZObject TZEventStackPush(TZObject event) {
  if (!event) return nullptr;
  // Pushing comes before acquiring, so that a failed allocation in the vector leaves no reference
  // behind.
  s_eventStack.push_back(event);
  TZObjectAcquire(event);
  return event;
}

TZObject TZEventStackPop() {
  const TZObject event = TZEventStackGetTop();
  if (event) s_eventStack.pop_back();
  // The stack's reference is given up before the event is answered, so a caller may use the result
  // only while something else keeps the event alive.
  TZObjectRelease(event);
  return event;
}

TZObject TZEventStackGetTop() { return s_eventStack.empty() ? nullptr : s_eventStack.back(); }

// Builds the atoms once and answers the same array afterwards, valid as long as the list lives. A
// null pair ends it: a list of kDocOpen and kMenuExec gives three pairs, Doc/Open, Menu/Exec and
// null/null. Even an empty list has that terminator, so `pairs_` is empty only before first use.
EventList::operator const TZEventPair*() const {
  if (pairs_.empty()) {
    std::vector<TZEventPair> pairs;
    for (const EventKind& kind : kinds_)
      pairs.push_back({AtomOrNull(kind.type), AtomOrNull(kind.name)});
    pairs.push_back({kNullAtom, kNullAtom});
    pairs_ = std::move(pairs);
  }
  return pairs_.data();
}
