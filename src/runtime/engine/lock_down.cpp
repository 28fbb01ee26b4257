// Locks what installed scripts rely on, so that no document can replace it.
#include <js/WeakMap.h>

#include "runtime/engine/hooks.h"
#include "runtime/engine/properties.h"
#include "runtime/engine/realm.h"
#include "runtime/object.h"

using namespace engine;

namespace {

// Visits every object that is added to it once, without recursion and without running accessors.
class Walk {
 public:
  Walk() : waiting_(cx), seen_(cx, Sure(JS::NewWeakMapObject(cx))) {}

  void Add(JSObject* unrooted) {
    if (!unrooted) return;
    const JS::RootedObject object(
        cx, IsIntercepting(unrooted) ? OwnRecordOf(unrooted)->anchor : unrooted);
    JS::RootedValue mark(cx);
    Sure(JS::GetWeakMapEntry(cx, seen_, object, &mark));
    if (mark.isUndefined()) {
      Sure(JS::SetWeakMapEntry(cx, seen_, object, JS::TrueHandleValue) && waiting_.append(object));
    }
  }

  // Calls `visit` with each own property that the engine's iteration flags select.
  template <class Visit>
  void ForEachProperty(unsigned flags, Visit visit) {
    JS::RootedObject object(cx);
    JS::Rooted<JS::PropertyDescriptor> property(cx);
    while (!waiting_.empty()) {
      object = waiting_.popCopy();
      JS::RootedIdVector ids(cx);
      Sure(js::GetPropertyKeys(cx, object, JSITER_OWNONLY | flags, &ids));
      for (size_t i = 0; i < ids.length(); ++i) {
        if (GetOwnProperty(object, ids[i], &property)) visit(object, ids[i], property);
      }
    }
  }

 private:
  JS::RootedObjectVector waiting_;
  JS::RootedObject seen_;
};

using Descriptor = JS::Rooted<JS::PropertyDescriptor>;

JSObject* ObjectIn(const JS::PropertyDescriptor& property) {
  return property.hasValue() && property.value().isObject() ? &property.value().toObject()
                                                            : nullptr;
}

bool IsNamed(JS::HandleId id, const char* name) {
  return id.isString() && JS_LinearStringEqualsAscii(id.toLinearString(), name);
}

void Lock(JS::HandleObject object, JS::HandleId id, Descriptor& property) {
  property.setConfigurable(false);
  if (property.isDataDescriptor()) property.setWritable(false);
  Sure(Redefine(object, id, property));
}

// The functions that scripts have installed, which are enumerable.
void LockInstalledFunctions(TZContext context, JS::HandleObject global) {
  Walk walk;
  walk.Add(global);
  walk.ForEachProperty(0, [&](JS::HandleObject holder, JS::HandleId id, Descriptor& property) {
    if (!ObjectIn(property)) return;
    if (!JS_ObjectIsFunction(ObjectIn(property))) {
      if (holder != global || !IsNamed(id, "global")) walk.Add(ObjectIn(property));
      return;
    }
    if (property.writable()) Lock(holder, id, property);
    SetPrivateNumber(Wrap(context, ObjectIn(property), kTemporary), kTrustPropagatorKey, 1);
  });
}

}  // namespace

// The standard classes with their methods and accessors, which are not. What `constructor`, `name`
// and `message` hold stays writable, or no object could be assigned one of its own.
void engine::LockStandardClasses(JS::HandleObject global) {
  Walk walk;
  walk.Add(global);
  JS::RootedObject prototype(cx);
  for (const JSProtoKey key :
       {JSProto_TypedArray, JSProto_GeneratorFunction, JSProto_AsyncFunction}) {
    Sure(JS_GetClassPrototype(cx, key, &prototype));
    walk.Add(prototype);
  }
  walk.Add(JS::GetRealmIteratorPrototype(cx));
  // The prototypes of iterators have no name, so they are taken from samples.
  JS::RootedValue sample(cx);
  for (const char* source :
       {"[].keys()", "''[Symbol.iterator]()", "new Map().keys()", "new Set().keys()"}) {
    if (EvaluateOwn(source, Origin::kUser, &sample) && sample.isObject()) {
      walk.Add(js::GetStaticPrototype(&sample.toObject()));
    }
    JS_ClearPendingException(cx);
  }

  const auto visit = [&](JS::HandleObject holder, JS::HandleId id, Descriptor& property) {
    const bool isTopLevel = holder == global;
    JSObject* value = ObjectIn(property);
    if (property.enumerable()) return;
    if (IsNamed(id, "constructor") || (value && OwnRecordOf(value))) return;

    // A method has nothing more to lock; a constructor and a namespace do.
    const bool leadsOn =
        value && (isTopLevel || !JS_ObjectIsFunction(value) || IsNamed(id, "prototype"));
    if (leadsOn) walk.Add(value);
    if (isTopLevel || ObjectIn(property) || property.isAccessorDescriptor()) {
      Lock(holder, id, property);
    }
  };
  walk.ForEachProperty(JSITER_HIDDEN | JSITER_SYMBOLS, visit);
}

void TZLockDownContext(TZContext context) {
  const TempScope scope(context);
  const JS::RootedObject global(cx, FaceOf(context->global));
  const JSAutoRealm realm(cx, global);
  LockInstalledFunctions(context, global);
  LockStandardClasses(global);
}
