// The life of object records: references, anchors, collection and destruct procedures.
#include "runtime/engine/records.h"

#include <js/MemoryFunctions.h>
#include <js/Proxy.h>
#include <js/WeakMap.h>

#include "foundation/host_error.h"
#include "runtime/context.h"
#include "runtime/engine/engine.h"
#include "runtime/engine/hooks.h"
#include "runtime/engine/native_call.h"
#include "runtime/engine/pool.h"
#include "runtime/object.h"
#include "runtime/weak_cache.h"

namespace engine {
namespace {

// What the collector is told that an anchor holds on to, so that it runs often enough: the record,
// and about as much again in private data and members.
constexpr size_t kBytesPerRecord = 2 * sizeof(_s_TZObjectRec);

CFastPool<_s_TZObjectRec, 127> s_pool;
mozilla::LinkedList<_s_TZObjectRec> s_anchored;
mozilla::LinkedList<_s_TZObjectRec> s_awaitingDestruct;
// An unused record from the last call, since making one is a large part of what a call costs.
TZObject s_spareArguments = nullptr;

// From the objects of the engine's own classes to their anchors.
JS::PersistentRootedObject s_foreignAnchors;

constexpr JSClassOps kForeignAnchorOps{.finalize = FinalizeAnchor};
// Finalising in the foreground keeps Retire on the main thread, since it changes the pool and the
// lists without a lock.
const JSClass kForeignAnchorClass{
    .name = "Anchor",
    .flags = JSCLASS_HAS_RESERVED_SLOTS(kAnchorSlotCount) | JSCLASS_FOREGROUND_FINALIZE,
    .cOps = &kForeignAnchorOps,
    .ext = &kAnchorExtension};

TZObject RecordInSlot(JSObject* anchor) {
  return JS::GetMaybePtrFromReservedSlot<_s_TZObjectRec>(anchor, kRecordSlot);
}

// A compacting collection moves anchors, and the record's plain pointer has to follow.
size_t AnchorMoved(JSObject* anchor, JSObject*) {
  if (const TZObject object = RecordInSlot(anchor)) object->anchor = anchor;
  return 0;
}

// Anchors have finalisers, so they never start in the nursery and only full collections see them.
void TraceReferencedAnchors(JSTracer* tracer, void*) {
  for (const TZObject object : s_anchored) {
    // At a count of zero the anchor lives only as long as something else reaches it, such as
    // script that holds the face.
    if (object->references > 0) JS::TraceRoot(tracer, &object->anchor, "referenced object");
  }
}

void Link(TZObject object, JSObject* anchor, JSObject* face) {
  object->anchor = anchor;
  JS::SetReservedSlot(anchor, kRecordSlot, JS::PrivateValue(object));
  JS::SetReservedSlot(anchor, kFaceSlot, JS::ObjectValue(*face));
  JS::AddAssociatedMemory(anchor, kBytesPerRecord, JS::MemoryUse::Embedding1);
  if (!object->isInList()) s_anchored.insertBack(object);
}

// Hands a record over to the queue of destruct procedures, or frees it when it has none.
void Retire(TZObject object) {
  object->anchor = nullptr;
  object->remove();
  if (object->weakCell) *object->weakCell = nullptr;
  if (!object->destruct) return s_pool.free(object);
  // This can run inside a finaliser, where no procedure may enter the engine, so the record waits
  // for RunDestructProcs.
  s_awaitingDestruct.insertBack(object);
  housekeepingDue = true;
}

void Destruct(TZObject object) {
  // Taking the procedure out first means it runs once, even if it leads back here.
  const TZDestructProc destruct = std::exchange(object->destruct, nullptr);
  if (!destruct) return;
  const JS::AutoSaveExceptionState pending(cx);
  IgnoreErrors([&] {
    const TempScope scope(object->context);
    destruct(object, "~", nullptr, nullptr);
  });
  // The saved exception comes back at the end of the scope unless a new one is pending, so
  // whatever the procedure left is cleared.
  JS_ClearPendingException(cx);
}

JSObject* NewForeignAnchor(JS::HandleObject face) {
  const JS::RootedValue anchor(
      cx, JS::ObjectValue(*Sure(JS_NewObjectWithGivenProto(cx, &kForeignAnchorClass, nullptr))));
  // The entry is weak in its key: the anchor's face slot leads back to the face, yet the pair can
  // be collected once nothing else holds either.
  Sure(JS::SetWeakMapEntry(cx, s_foreignAnchors, face, anchor));
  return &anchor.toObject();
}

void MaterializeArguments(TZObject object) {
  const ValueRealm realm(object->context);
  const JS::RootedObject array(cx, Sure(JS::NewArrayObject(cx, *object->lazyArguments)));
  JSObject* anchor = NewForeignAnchor(array);
  Link(object, anchor, array);
  // Cleared last, so a failure above leaves the arguments lazy; the destructor of LazyArguments
  // takes null to mean that the array exists.
  object->lazyArguments = nullptr;
}

}  // namespace

const js::ClassExtension kAnchorExtension{AnchorMoved};

void FinalizeAnchor(JS::GCContext*, JSObject* anchor) {
  // An anchor that Link never reached has no face and no memory counted, so there is nothing to
  // undo.
  if (JS::GetReservedSlot(anchor, kFaceSlot).isUndefined()) return;
  JS::RemoveAssociatedMemory(anchor, kBytesPerRecord, JS::MemoryUse::Embedding1);
  if (const TZObject object = RecordInSlot(anchor)) Retire(object);
}

void RaiseEngineFailure() {
  JS_ClearPendingException(cx);
  RaiseHostError(kErrorNoMemory);
}

TZObject OwnRecordOf(JSObject* object) {
  if (IsIntercepting(object)) object = js::GetProxyTargetObject(object);
  const JSClass* objectClass = JS::GetClass(object);
  return objectClass == &kObjectClass || objectClass == &kScopeClass ? RecordInSlot(object)
                                                                     : nullptr;
}

TZObject RecordOf(JSObject* object) {
  if (const TZObject own = OwnRecordOf(object)) return own;
  const JS::RootedObject key(cx, object);
  JS::RootedValue anchor(cx);
  Sure(JS::GetWeakMapEntry(cx, s_foreignAnchors, key, &anchor));
  return anchor.isObject() ? RecordInSlot(&anchor.toObject()) : nullptr;
}

// A temporary reference is counted in both fields, so `references` is the total. A new temporary
// object stands at 1 and 1; TZObjectAcquire makes that 2 and 1, and dropping the temporary leaves
// 1 and 0.
TZObject Reference(TZContext context, TZObject object, QSBool temporary) {
  if (!object) return nullptr;
  if (temporary) {
    AddTemporary(LiveContext(context), Temporary::Kind::kObject, object);
    ++object->temporaryReferences;
  }
  ++object->references;
  return object;
}

void DropTemporaryReference(TZObject object) {
  --object->temporaryReferences;
  --object->references;
}

TZObject NewRecord(TZContext context, JSObject* anchor, QSBool temporary) {
  const TZObject object = s_pool.alloc(context);
  Link(object, anchor, anchor);
  return Reference(context, object, temporary);
}

// An object that already has a record gets the same one again, which keeps the context it was made
// with.
TZObject Wrap(TZContext context, JSObject* unrooted, QSBool temporary) {
  if (!unrooted) return nullptr;
  const JS::RootedObject face(cx, unrooted);
  TZObject object = RecordOf(face);
  if (!object) {
    JSObject* anchor = NewForeignAnchor(face);
    object = s_pool.alloc(context);
    Link(object, anchor, face);
  }
  return Reference(context, object, temporary);
}

void Reanchor(TZObject object, JSObject* anchor) {
  JSObject* old = object->anchor;
  for (const AnchorSlot slot : {kParentSlot, kCompanionSlot}) {
    JS::SetReservedSlot(anchor, slot, JS::GetReservedSlot(old, slot));
  }
  // Without this the old anchor's finaliser would retire a record still in use. Link then makes
  // the new anchor its own face, so a proxy in front of the old one is not carried over.
  JS::SetReservedSlot(old, kRecordSlot, JS::UndefinedValue());
  Link(object, anchor, anchor);
}

JSObject* FaceOf(TZObject object) {
  if (object && object->lazyArguments) MaterializeArguments(object);
  if (!object || !object->anchor) RaiseHostError(kErrorBadParameter);
  return &JS::GetReservedSlot(object->anchor, kFaceSlot).toObject();
}

JSObject* BackingOf(TZObject object) {
  JSObject* face = FaceOf(object);
  return IsIntercepting(face) ? object->anchor : face;
}

LazyArguments::LazyArguments(TZContext context, const JS::CallArgs& arguments)
    : record_(s_spareArguments ? std::exchange(s_spareArguments, nullptr) : s_pool.alloc(context)) {
  record_->context = context;
  record_->lazyArguments = &arguments;
  record_->references = 1;
}

// Whatever changes the record, or lets it outlast the call, has made its array first.
LazyArguments::~LazyArguments() {
  if (!record_->lazyArguments) {
    --record_->references;
  } else if (s_spareArguments) {
    // With nested calls the inner record becomes the spare first, and the outer one finds the
    // place taken and is freed.
    s_pool.free(record_);
  } else {
    s_spareArguments = record_;
  }
}

void StartRecords() {
  s_foreignAnchors.init(cx, Sure(JS::NewWeakMapObject(cx)));
  Sure(JS_AddExtraGCRootsTracer(cx, TraceReferencedAnchors, nullptr));
}

bool RunDestructProcs() {
  const bool any = !s_awaitingDestruct.isEmpty();
  // Popping one at a time also reaches records that a procedure adds to the queue.
  while (const TZObject object = s_awaitingDestruct.popFirst()) {
    Destruct(object);
    s_pool.free(object);
  }
  return any;
}

void AbandonObjectsOf(TZContext context) {
  for (const TZObject object : s_anchored) {
    // OwnRecordOf is null for foreign anchors, so those records keep their counts. For the others,
    // 3 references of which 1 is temporary become 1, which goes with the temporary.
    if (object->context == context && OwnRecordOf(object->anchor)) {
      object->references = object->temporaryReferences;
    }
  }
}

void StopRecords() {
  // The procedures may still release one another's objects, so no record goes before all have run.
  for (const TZObject object : s_anchored) ++object->references;
  for (const TZObject object : s_anchored) Destruct(object);
  RunDestructProcs();
  while (const TZObject object = s_anchored.getFirst()) {
    // The anchor outlives its record here, and its finaliser must not find a freed one.
    JS::SetReservedSlot(object->anchor, kRecordSlot, JS::UndefinedValue());
    // With no procedure left, Retire frees the record instead of queueing it, so the loop ends
    // with nothing pending.
    object->destruct = nullptr;
    Retire(object);
  }
  s_foreignAnchors.reset();
  if (s_spareArguments) s_pool.free(std::exchange(s_spareArguments, nullptr));
}

}  // namespace engine

void TZObjectAcquire(TZObject object) {
  if (!object) return;
  ++engine::Materialized(object)->references;
}

// Holders that outlast the engine, such as statics, may still let go.
void TZObjectRelease(TZObject object) {
  // Stopping at the temporary count means a surplus release cannot take what a temporary still
  // holds: at 1 and 1 nothing happens.
  if (engine::cx && object && object->references > object->temporaryReferences) {
    --object->references;
  }
}

void TZObjectDestroy(TZObject object) { TZObjectRelease(object); }

void TZContextAddRoot(TZContext, TZObject object) { TZObjectAcquire(object); }

void TZContextRemoveRoot(TZContext, TZObject object) { TZObjectRelease(object); }

void TZContextRemoveTemp(TZContext context, TZObject object) {
  // The total is left alone, so the reference becomes an ordinary one that TZObjectRelease can
  // drop: 1 and 1 become 1 and 0.
  if (object && engine::RemoveTemporary(context, object)) --object->temporaryReferences;
}

WeakObject::WeakObject(TZObject object) {
  // Called for its effects: it refuses null or a record without an anchor, and gives lazy
  // arguments their array.
  engine::FaceOf(object);
  // One cell serves all weak objects of a record, so Retire empties them together.
  if (!object->weakCell) object->weakCell = std::make_shared<TZObject>(object);
  cell_ = object->weakCell;
}

TZObject WeakObject::lock() const {
  // The temporary reference keeps the object alive for the caller.
  return expired() ? nullptr : engine::Reference((*cell_)->context, *cell_, kTemporary);
}
