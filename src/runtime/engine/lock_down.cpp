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
  Walk() : waiting_(cx), added_(cx), seen_(cx, Sure(JS::NewWeakMapObject(cx))) {}

  void Add(JSObject* unrooted) {
    if (!unrooted) return;
    const JS::RootedObject object(
        cx, IsIntercepting(unrooted) ? OwnRecordOf(unrooted)->anchor : unrooted);
    JS::RootedValue mark(cx);
    Sure(JS::GetWeakMapEntry(cx, seen_, object, &mark));
    if (mark.isUndefined()) {
      Sure(JS::SetWeakMapEntry(cx, seen_, object, JS::TrueHandleValue) && waiting_.append(object) &&
           added_.append(object));
    }
  }

  // Every object that was added, in order.
  const JS::RootedObjectVector& Added() const { return added_; }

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
  JS::RootedObjectVector added_;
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

// No member of a frozen object changes, and it takes neither new ones nor another prototype.
void Freeze(JS::HandleObject object) {
  bool ignored = false;
  Sure(JS_FreezeObject(cx, object) && JS_SetImmutablePrototype(cx, object, &ignored));
}

// A plug-in object, whose own members native code may still install, refuses new ones from scripts
// instead (see `OnDefine`). What the procedures of one such as `global` keep is theirs.
void Seal(JSObject* unrooted) {
  const JS::RootedObject object(cx, unrooted);
  bool ignored = false;
  Sure(JS_SetImmutablePrototype(cx, object, &ignored));
  OwnRecordOf(object)->takesNoMembers = true;
}

// The reserved slots of the accessors that serve a shared object.
enum SharedSlot { kSharedObjectSlot, kSharedScopeSlot };

bool GetShared(JSContext*, unsigned argc, JS::Value* vp) {
  const JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  args.rval().set(js::GetFunctionNativeReserved(&args.callee(), kSharedObjectSlot));
  return true;
}

// Assigning the name in a document's scope, or to an object below a frozen prototype, gives the
// object a property of its own, as assigning an ordinary inherited one would; the shared scope or
// the prototype keeps its value.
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
                            JS::HandleValue value) {
  const JS::RootedObject function(
      cx, JS_GetFunctionObject(Sure(js::NewFunctionByIdWithReserved(cx, native, 1, 0, id))));
  js::SetFunctionNativeReserved(function, kSharedObjectSlot, value);
  js::SetFunctionNativeReserved(function, kSharedScopeSlot, JS::ObjectValue(*global));
  Freeze(function);
  return function;
}

bool IsPluginObject(JSObject* object) { return object && OwnRecordOf(object); }

// A top-level scope is a document's own, or the shared one, which the lock-down seals apart.
bool IsSharable(JSObject* object) { return IsPluginObject(object) && !JS_IsGlobalObject(object); }

// The object that a property holds, or that a shared object's accessor serves.
JSObject* HeldObject(const JS::PropertyDescriptor& property) {
  JSObject* getter = property.hasGetter() ? property.getter() : nullptr;
  if (getter && JS_IsNativeFunction(getter, GetShared)) {
    return &js::GetFunctionNativeReserved(getter, kSharedObjectSlot).toObject();
  }
  return ObjectIn(property);
}

// A function that a script installed, and the prototype that it gives what it constructs, which
// keeps its values writable.
void FreezeFunction(JSObject* unrooted) {
  const JS::RootedObject function(cx, unrooted);
  JS::RootedValue prototype(cx);
  Sure(JS_GetProperty(cx, function, "prototype", &prototype));
  Freeze(function);
  if (!prototype.isObject() || IsPluginObject(&prototype.toObject())) return;
  const JS::RootedObject made(cx, &prototype.toObject());
  JS::ObjectOpResult result;
  bool ignored = false;
  Sure(JS_PreventExtensions(cx, made, result) && JS_SetImmutablePrototype(cx, made, &ignored));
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
    FreezeFunction(held);
    if (property.writable()) Lock(holder, id, property);
  });
}

void Share(Walk& walk, JS::HandleObject object) {
  Seal(object);
  OwnRecordOf(object)->isShared = true;
  walk.Add(object);
}

// What the shared objects of the walk hold in their properties is shared with them.
void ShareWhatTheyHold(Walk& walk) {
  JS::RootedObject object(cx);
  walk.ForEachProperty(JSITER_HIDDEN | JSITER_SYMBOLS,
                       [&](JS::HandleObject holder, JS::HandleId id, Descriptor& held) {
                         object = ObjectIn(held);
                         if (!IsSharable(object)) return;
                         Lock(holder, id, held);
                         Share(walk, object);
                       });
}

// A class's constructor, whose prototype every object of the class inherits.
void LockClass(JSObject* unrooted) {
  const JS::RootedObject constructor(cx, unrooted);
  JS::RootedValue prototype(cx);
  Sure(JS_GetProperty(cx, constructor, "prototype", &prototype));
  if (!prototype.isObject() || !IsSharable(&prototype.toObject())) return;
  Seal(&prototype.toObject());
  Freeze(constructor);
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
    if (object && JS_ObjectIsFunction(object) && !IsPluginObject(object)) {
      LockClass(object);
      continue;
    }
    if (!IsPluginObject(object)) continue;
    const JS::RootedValue value(cx, JS::ObjectValue(*object));
    const JS::RootedObject getter(cx, NewSharedAccessor(GetShared, ids[i], global, value));
    const JS::RootedObject setter(cx, NewSharedAccessor(SetShared, ids[i], global, value));
    const unsigned enumerable = property.enumerable() ? JSPROP_ENUMERATE : 0;
    Sure(JS_DefinePropertyById(cx, global, ids[i], getter, setter, enumerable | JSPROP_PERMANENT));
    if (object != global) Share(walk, object);
  }
  ShareWhatTheyHold(walk);
}

// The texts that objects are given of their own by assignment, as `error.name = "Own"`, which a
// frozen prototype would refuse them. The prototype keeps its text.
bool IsOwnedByAssignment(JS::HandleObject holder, JS::HandleId id,
                         const JS::PropertyDescriptor& property) {
  return property.hasValue() && property.value().isString() && property.writable() &&
         !JS_ObjectIsFunction(holder) && (IsNamed(id, "name") || IsNamed(id, "message"));
}

void GiveByAssignment(JS::HandleObject holder, JS::HandleId id,
                      const JS::PropertyDescriptor& property) {
  const JS::RootedValue value(cx, property.value());
  const JS::RootedObject getter(cx, NewSharedAccessor(GetShared, id, holder, value));
  const JS::RootedObject setter(cx, NewSharedAccessor(SetShared, id, holder, value));
  Sure(JS_DefinePropertyById(cx, holder, id, getter, setter, JSPROP_PERMANENT));
}

// What every object of a class inherits.
void SealClassPrototypes(TZContext context) {
  for (const auto& made : context->classes) {
    if (made->prototype && IsSharable(FaceOf(made->prototype))) Seal(FaceOf(made->prototype));
  }
}

}  // namespace

JSObject* engine::SharedObjectOf(JSObject* getter) {
  if (!JS_IsNativeFunction(getter, GetShared)) return nullptr;
  const JS::Value held = js::GetFunctionNativeReserved(getter, kSharedObjectSlot);
  return held.isObject() ? &held.toObject() : nullptr;
}

void engine::LockAddedClass(JS::HandleObject holder, const char* name) {
  const TZObject scope = OwnRecordOf(holder);
  if (!scope || !scope->takesNoMembers) return;
  Descriptor property(cx);
  const JS::RootedId id(cx, JS::PropertyKey::NonIntAtom(Sure(JS_AtomizeAndPinString(cx, name))));
  if (!GetOwnProperty(holder, id, &property) || !ObjectIn(property)) return;
  LockClass(ObjectIn(property));
  Lock(holder, id, property);
}

void engine::ShareHandedOut(JSObject* object) {
  if (!IsSharable(object) || OwnRecordOf(object)->isShared) return;
  const JS::RootedObject rooted(cx, object);
  Walk walk;
  Share(walk, rooted);
  ShareWhatTheyHold(walk);
}

// The standard classes with everything that they hold, but for the plug-in's objects, which are
// sealed apart.
void engine::FreezeStandardClasses(JS::HandleObject global) {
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
       {"[].keys()", "''[Symbol.iterator]()", "new Map().keys()", "new Set().keys()",
        "(function* () {})()", "(async function* () {})()", "/x/[Symbol.matchAll]('')"}) {
    if (EvaluateOwn(source, Origin::kUser, &sample) && sample.isObject()) {
      walk.Add(js::GetStaticPrototype(&sample.toObject()));
    }
    JS_ClearPendingException(cx);
  }

  // What scripts put in the scope is enumerable, and the installed functions' walk has it.
  const auto visit = [&](JS::HandleObject holder, JS::HandleId id, Descriptor& property) {
    const bool isTopLevel = holder == global;
    if (isTopLevel && property.enumerable()) return;
    if (IsOwnedByAssignment(holder, id, property)) return GiveByAssignment(holder, id, property);
    JSObject* value = ObjectIn(property);
    if (IsPluginObject(value)) return;
    walk.Add(value);
    if (property.isAccessorDescriptor()) {
      walk.Add(property.getter());
      walk.Add(property.setter());
    }
    if (isTopLevel) Lock(holder, id, property);
  };
  walk.ForEachProperty(JSITER_HIDDEN | JSITER_SYMBOLS, visit);
  for (size_t i = 0; i < walk.Added().length(); ++i) {
    if (walk.Added()[i] != global) Freeze(walk.Added()[i]);
  }
}

void TZObjectGuardConversions(TZObject object) {
  const TempScope scope(object->context);
  const JS::RootedObject face(cx, FaceOf(object));
  bool ignored = false;
  Sure(JS_SetImmutablePrototype(cx, face, &ignored));
  object->guardsConversions = true;
}

void TZObjectShare(TZObject object) {
  const TempScope scope(object->context);
  ShareHandedOut(FaceOf(object));
}

void TZLockSharedObjects(TZContext context) {
  const TempScope scope(context);
  const JS::RootedObject global(cx, FaceOf(context->global));
  const JSAutoRealm realm(cx, global);
  LockSharedObjects(global);
  SealClassPrototypes(context);
}

void TZLockDownContext(TZContext context) {
  const TempScope scope(context);
  const JS::RootedObject global(cx, FaceOf(context->global));
  const JSAutoRealm realm(cx, global);
  LockInstalledFunctions(global);
  FreezeStandardClasses(global);
  Seal(global);
}
