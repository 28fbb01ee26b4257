// Locks what installed scripts rely on, so that no document can replace it.
#include <js/WeakMap.h>
#include <js/friend/ErrorMessages.h>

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

// The reserved slots of the accessors that serve a shared object.
enum SharedSlot { kSharedObjectSlot, kSharedScopeSlot };

bool GetShared(JSContext*, unsigned argc, JS::Value* vp) {
  const JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  args.rval().set(js::GetFunctionNativeReserved(&args.callee(), kSharedObjectSlot));
  return true;
}

// Assigning the name in a document's scope gives that scope a property of its own, as assigning an
// ordinary inherited one would; the shared scope keeps its object.
bool SetShared(JSContext*, unsigned argc, JS::Value* vp) {
  const JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  // The function has the name of the property.
  const JS::RootedString name(cx, JS_GetFunctionId(JS_GetObjectFunction(&args.callee())));
  const JS::Value shared = js::GetFunctionNativeReserved(&args.callee(), kSharedScopeSlot);
  if (!args.thisv().isObject() || args.thisv() == shared) {
    if (const JS::UniqueChars text = JS_EncodeStringToUTF8(cx, name)) {
      JS_ReportErrorNumberUTF8(cx, js::GetErrorMessage, nullptr, JSMSG_READ_ONLY, text.get());
    }
    return false;
  }
  JS::RootedId id(cx);
  if (!JS_StringToId(cx, name, &id)) return false;
  const JS::RootedObject receiver(cx, &args.thisv().toObject());
  args.rval().setUndefined();
  return JS_DefinePropertyById(cx, receiver, id, args.get(0), JSPROP_ENUMERATE);
}

JSObject* NewSharedAccessor(JSNative native, JS::HandleId id, JS::HandleObject global,
                            JSObject* object) {
  JSObject* function =
      JS_GetFunctionObject(Sure(js::NewFunctionByIdWithReserved(cx, native, 1, 0, id)));
  js::SetFunctionNativeReserved(function, kSharedObjectSlot, JS::ObjectValue(*object));
  js::SetFunctionNativeReserved(function, kSharedScopeSlot, JS::ObjectValue(*global));
  return function;
}

bool IsPluginObject(JSObject* object) { return object && OwnRecordOf(object); }

// The object that a property holds, or that a shared object's accessor serves.
JSObject* HeldObject(const JS::PropertyDescriptor& property) {
  JSObject* getter = property.hasGetter() ? property.getter() : nullptr;
  if (getter && JS_IsNativeFunction(getter, GetShared)) {
    return &js::GetFunctionNativeReserved(getter, kSharedObjectSlot).toObject();
  }
  return ObjectIn(property);
}

// The functions that scripts have installed, which are enumerable. Locking one makes it no trust
// propagator: only app.trustPropagatorFunction does that, or any helper of the user's folder would
// pass a trusted runner's rights on to whatever a document hands it.
void LockInstalledFunctions(JS::HandleObject global) {
  Walk walk;
  walk.Add(global);
  walk.ForEachProperty(0, [&](JS::HandleObject holder, JS::HandleId id, Descriptor& property) {
    JSObject* held = HeldObject(property);
    if (!held) return;
    if (!JS_ObjectIsFunction(held)) {
      if (holder != global || !IsNamed(id, "global")) walk.Add(held);
      return;
    }
    if (property.writable()) Lock(holder, id, property);
  });
}

void Share(Walk& walk, JS::HandleObject object) {
  bool ignored = false;
  Sure(JS_SetImmutablePrototype(cx, object, &ignored));
  OwnRecordOf(object)->isShared = true;
  walk.Add(object);
}

// What the shared objects of the walk hold in their properties is shared with them.
void ShareWhatTheyHold(Walk& walk) {
  JS::RootedObject object(cx);
  walk.ForEachProperty(JSITER_HIDDEN | JSITER_SYMBOLS,
                       [&](JS::HandleObject holder, JS::HandleId id, Descriptor& held) {
                         object = ObjectIn(held);
                         if (!IsPluginObject(object)) return;
                         Lock(holder, id, held);
                         Share(walk, object);
                       });
}

// The objects that the plug-in has put in the shared scope, such as `app` and `util`, serve every
// document and the console: none of them may replace them, or what they hold, or their prototypes.
void LockSharedObjects(JS::HandleObject global) {
  Walk walk;

  JS::RootedIdVector ids(cx);
  Sure(js::GetPropertyKeys(cx, global, JSITER_OWNONLY | JSITER_HIDDEN | JSITER_SYMBOLS, &ids));
  Descriptor property(cx);
  JS::RootedObject object(cx);
  for (size_t i = 0; i < ids.length(); ++i) {
    if (!ids[i].isString() || !GetOwnProperty(global, ids[i], &property)) continue;
    object = ObjectIn(property);
    if (!IsPluginObject(object)) continue;
    const JS::RootedObject getter(cx, NewSharedAccessor(GetShared, ids[i], global, object));
    const JS::RootedObject setter(cx, NewSharedAccessor(SetShared, ids[i], global, object));
    const unsigned enumerable = property.enumerable() ? JSPROP_ENUMERATE : 0;
    Sure(JS_DefinePropertyById(cx, global, ids[i], getter, setter, enumerable | JSPROP_PERMANENT));
    if (object != global) Share(walk, object);
  }
  ShareWhatTheyHold(walk);
}

}  // namespace

void engine::ShareHandedOut(JSObject* object) {
  if (!IsPluginObject(object) || JS_IsGlobalObject(object) || OwnRecordOf(object)->isShared) return;
  const JS::RootedObject rooted(cx, object);
  Walk walk;
  Share(walk, rooted);
  ShareWhatTheyHold(walk);
}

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

void TZLockSharedObjects(TZContext context) {
  const TempScope scope(context);
  const JS::RootedObject global(cx, FaceOf(context->global));
  const JSAutoRealm realm(cx, global);
  LockSharedObjects(global);
}

void TZLockDownContext(TZContext context) {
  const TempScope scope(context);
  const JS::RootedObject global(cx, FaceOf(context->global));
  const JSAutoRealm realm(cx, global);
  LockInstalledFunctions(global);
  LockStandardClasses(global);
}
