// The start of the 3D module, and the registry that ends the objects bound to a 3D annotation
// when their document closes, their annotation is removed or their runtime instance ends.
#include "objects/doc/threed/threed.h"

#include "foundation/host_error.h"
#include "foundation/notifications.h"
#include "objects/doc/doc_things.h"
#include "objects/doc/threed/scene_objects.h"
#include "runtime/clients.h"
#include "runtime/context.h"
#include "runtime/weak_cache.h"
#include "tezra/host/document.h"
#include "tezra/host/objects.h"

namespace {

constexpr char kVariantKey[] = "ScriptProxy_ScriptVariant";

// Objects are made anew on each request, several for one annotation; the serial tells them apart.
struct BoundKey {
  PDDoc doc;
  PDAnnot annot;
  uint64_t serial;
  friend bool operator==(const BoundKey&, const BoundKey&) = default;
};

struct BoundKeyHash {
  size_t operator()(const BoundKey& key) const {
    const ThingHash hash;
    return ThingHash::Combine(hash(std::pair(key.doc, key.annot)), hash(key.serial));
  }
};

WeakCache<BoundKey, BoundKeyHash> s_objects;
uint64_t s_serial = 0;

// Lets go of what the object holds; once dead or finalised it no longer looks at its scene.
void Release3DObject(TZObject object) {
  if (RuntimeScriptVariant* value = VariantOf(object)) {
    TZObjectSetPrivateData(object, kVariantKey, nullptr);
    value->Release();
  }
  FreePrivateValue<PDAnnot>(object, kAnnotKey);
}

QSBool Object3DDestruct(TZObject object, const char*, TZObject, TZVal) {
  Release3DObject(object);
  return true;
}

template <class Predicate>
void Kill(Predicate picks) {
  IgnoreErrors([&] {
    const TempScope scope(TZGetPrivateContext());
    s_objects.KillIf(picks, Release3DObject);
  });
}

void Spatial3DDocWillCloseHdl(PDDoc doc, void*) {
  Kill([doc](const BoundKey& key) { return key.doc == doc; });
}

void Spatial3DAnnotWillRemoveHdl(PDPage page, int32_t index, void*) {
  const PDAnnot annot =
      OrOnHostError(PDAnnot(), [&] { return HostDocument_PageGetAnnot(page, index); });
  Kill([annot](const BoundKey& key) { return key.annot == annot; });
}

void Runtime3DEventProc(int32_t event, SpatialRuntime* instance, void*) {
  if (event != static_cast<int32_t>(SpatialEvent::kInstanceEnded)) return;
  Kill([instance](const BoundKey& key) {
    return OrOnHostError<SpatialRuntime*>(
               nullptr, [&] { return HostSpatial_GetRuntime(key.annot); }) == instance;
  });
}

void Scene3DDocClientProc(TZContext context, TZObject doc) {
  MakeScriptProxyClass(context);
  AddAnnot3DMembers(doc);
}

}  // namespace

void Register3DObject(TZObject object, PDDoc doc, PDAnnot annot) {
  SetPrivateValue(object, kAnnotKey, annot);
  TZObjectSetDestructProc(object, Object3DDestruct);
  s_objects.Insert({doc, annot, ++s_serial}, object);
}

const PDAnnot* AnnotOf(TZObject object) { return GetPrivateValue<PDAnnot>(object, kAnnotKey); }

RuntimeScriptVariant* VariantOf(TZObject object) {
  return GetPrivate<RuntimeScriptVariant*>(object, kVariantKey);
}

void Set3DObjectVariant(TZObject object, RuntimeScriptVariant* value) {
  if (value) value->AddRef();
  RuntimeScriptVariant* old = VariantOf(object);
  TZObjectSetPrivateData(object, kVariantKey, value);
  if (old) old->Release();
}

PDDoc DocumentOfAnnot(PDAnnot annot) {
  return OrOnHostError<PDDoc>(
      nullptr, [&] { return HostDocument_DocFromCosDocument(HostObjects_GetDocument(annot)); });
}

void QTZ3DSceneContextInit() {
  if (!gHostSpatialHFT) return;
  TZRegisterClientTZObject(Scene3DDocClientProc, "Doc");
  RegisterNotification<Notification::kDocWillClose>(Spatial3DDocWillCloseHdl);
  RegisterNotification<Notification::kPageWillRemoveAnnot>(Spatial3DAnnotWillRemoveHdl);
  HostSpatial_RegisterRuntimeCallback(Runtime3DEventProc, nullptr);
}
