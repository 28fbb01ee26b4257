// The global of the user's own code, and what its names fall through to.
//
// User code runs as a plain global script of a global of its own, so that its names are found
// and cached as in any global script. The global holds the user's declarations and its own frozen
// standard classes. Its prototype holds the shared scope's names that never change, and behind
// that a proxy answers the rest: the shared scope's other names first, then the members of the
// scope that the code works on. The proxy derives an engine handler class, so this file is built
// without type information.
#include <js/Proxy.h>
#include <js/friend/WindowProxy.h>

#include "runtime/engine/properties.h"
#include "runtime/engine/realm.h"

namespace engine {
namespace {

const JSClassOps kUserScopeOps{.trace = JS_GlobalObjectTraceHook};

// Without a resolve hook, so that no name is ever added behind the engine's back and the compiler
// may cache what it finds on the way to the prototype.
const JSClass kUserScopeClass{
    .name = "Global", .flags = JSCLASS_GLOBAL_FLAGS, .cOps = &kUserScopeOps};

// The proxy's target is the scope that the code works on; its slots hold the shared scope and the
// user's global.
enum FallbackSlot { kSharedSlot, kUserSlot, kFallbackSlotCount };
const JSClass kFallbackClass =
    PROXY_CLASS_DEF("UserNames", JSCLASS_HAS_RESERVED_SLOTS(kFallbackSlotCount));

// Reading a top-level `let` whose declaration has not run yet gives no value.
bool GetFrom(JS::HandleObject holder, JS::HandleId id, JS::MutableHandleValue value) {
  if (!JS_GetPropertyById(cx, holder, id, value)) return false;
  if (value.isMagic()) value.setUndefined();
  return true;
}

class FallbackHandler final : public js::BaseProxyHandler {
 public:
  static constexpr char kFamily = 0;
  constexpr FallbackHandler() : BaseProxyHandler(&kFamily) {}

  bool has(JSContext*, JS::HandleObject proxy, JS::HandleId id, bool* found) const override {
    JS::RootedObject holder(cx);
    if (!Find(proxy, id, &holder)) return false;
    *found = holder != nullptr;
    return true;
  }

  bool get(JSContext*, JS::HandleObject proxy, JS::HandleValue, JS::HandleId id,
           JS::MutableHandleValue result) const override {
    JS::RootedObject holder(cx);
    if (!Find(proxy, id, &holder)) return false;
    if (!holder) {
      result.setUndefined();
      return true;
    }
    return GetFrom(holder, id, result);
  }

  // An assignment to a name that the user's code has not declared lands in its own global, never
  // in what answers the name. The engine hands the proxy the global's `this` in its place.
  bool set(JSContext*, JS::HandleObject proxy, JS::HandleId id, JS::HandleValue value,
           JS::HandleValue receiver, JS::ObjectOpResult& result) const override {
    if (!receiver.isObject()) return result.failReadOnly();
    JS::RootedObject own(cx, &receiver.toObject());
    if (own == js::GetProxyTargetObject(proxy)) {
      own = &js::GetProxyReservedSlot(proxy, kUserSlot).toObject();
    }
    return JS_DefinePropertyById(cx, own, id, value, JSPROP_ENUMERATE) && result.succeed();
  }

  // Only the engine's look-ups see the proxy, and it has nothing of its own.
  bool getOwnPropertyDescriptor(
      JSContext*, JS::HandleObject, JS::HandleId,
      JS::MutableHandle<mozilla::Maybe<JS::PropertyDescriptor>> property) const override {
    property.set(mozilla::Nothing());
    return true;
  }

  bool defineProperty(JSContext*, JS::HandleObject, JS::HandleId,
                      JS::Handle<JS::PropertyDescriptor>,
                      JS::ObjectOpResult& result) const override {
    return result.failReadOnly();
  }

  bool ownPropertyKeys(JSContext*, JS::HandleObject, JS::MutableHandleIdVector) const override {
    return true;
  }

  bool delete_(JSContext*, JS::HandleObject, JS::HandleId,
               JS::ObjectOpResult& result) const override {
    return result.succeed();
  }

  bool getPrototype(JSContext*, JS::HandleObject,
                    JS::MutableHandleObject prototype) const override {
    prototype.set(nullptr);
    return true;
  }

  bool getPrototypeIfOrdinary(JSContext*, JS::HandleObject, bool* isOrdinary,
                              JS::MutableHandleObject prototype) const override {
    *isOrdinary = true;
    prototype.set(nullptr);
    return true;
  }

  bool preventExtensions(JSContext*, JS::HandleObject, JS::ObjectOpResult& result) const override {
    return result.failCantPreventExtensions();
  }

  bool isExtensible(JSContext*, JS::HandleObject, bool* extensible) const override {
    *extensible = false;
    return true;
  }

 private:
  // The shared scope's top-level lexical names and its own properties, then the scope's lexical
  // names and whatever the scope answers. Null when none has the name.
  static bool Find(JS::HandleObject proxy, JS::HandleId id, JS::MutableHandleObject holder) {
    holder.set(nullptr);
    if (!id.isString()) return true;
    const JS::RootedObject shared(cx, &js::GetProxyReservedSlot(proxy, kSharedSlot).toObject());
    const JS::RootedObject scope(cx, js::GetProxyTargetObject(proxy));
    JS::RootedObject candidate(cx);
    bool found = false;
    for (JSObject* owner : {shared.get(), scope.get()}) {
      candidate = JS_GlobalLexicalEnvironment(owner);
      if (candidate && !JS_HasOwnPropertyById(cx, candidate, id, &found)) return false;
      if (found) return holder.set(candidate), true;
      candidate = owner;
      if (!(owner == shared ? JS_HasOwnPropertyById(cx, candidate, id, &found)
                            : JS_HasPropertyById(cx, candidate, id, &found))) {
        return false;
      }
      if (found) return holder.set(candidate), true;
    }
    return true;
  }
};

constexpr FallbackHandler kFallback;

// What of the shared scope the prototype can hold, since it never changes: the functions that the
// lock-down fixed, and the shared objects, whose accessors always serve the same one. An object is
// held as a plain value, which the engine reads fastest; assigning its name gives the user's
// global a property of its own, as the accessor's setter would.
bool HoldFixed(JS::MutableHandle<JS::PropertyDescriptor> property) {
  if (property.isAccessorDescriptor()) {
    JSObject* served =
        property.hasGetter() && property.getter() ? SharedObjectOf(property.getter()) : nullptr;
    if (!served) return false;
    property.set(JS::PropertyDescriptor::Data(
        JS::ObjectValue(*served),
        JSPROP_PERMANENT | (property.enumerable() ? JSPROP_ENUMERATE : 0)));
    return true;
  }
  return !property.writable() && !property.configurable();
}

// A document's own `app`, which the plug-in gave it, inherits every member of the shared one and
// knows its document; no script can replace it.
bool CopyOwnApp(JS::HandleObject scope, JS::HandleObject to) {
  JS::Rooted<JS::PropertyDescriptor> property(cx);
  const JS::RootedId id(cx, JS::PropertyKey::NonIntAtom(Sure(JS_AtomizeAndPinString(cx, "app"))));
  if (!GetOwnProperty(scope, id, &property) || property.isAccessorDescriptor() ||
      property.writable() || property.configurable() || !property.value().isObject()) {
    return true;
  }
  const TZObject app = OwnRecordOf(&property.value().toObject());
  return !app || !app->isShared || JS_DefinePropertyById(cx, to, id, property);
}

bool CopyFixedNames(JS::HandleObject shared, JS::HandleObject global, JS::HandleObject to) {
  JS::RootedIdVector ids(cx);
  if (!js::GetPropertyKeys(cx, shared, JSITER_OWNONLY | JSITER_HIDDEN, &ids)) return false;
  JS::Rooted<JS::PropertyDescriptor> property(cx);
  bool shadowed = false;
  bool taken = false;
  for (size_t i = 0; i < ids.length(); ++i) {
    if (!ids[i].isString()) continue;
    if (!JS_HasOwnPropertyById(cx, global, ids[i], &shadowed) ||
        !JS_HasOwnPropertyById(cx, to, ids[i], &taken)) {
      return false;
    }
    if (shadowed || taken || !GetOwnProperty(shared, ids[i], &property) || !HoldFixed(&property)) {
      continue;
    }
    if (!JS_DefinePropertyById(cx, to, ids[i], property)) return false;
  }
  return true;
}

}  // namespace

JSObject* NewUserScope(JS::HandleObject scope, JS::HandleObject shared) {
  const JS::RootedObject global(cx, NewRealm(scope, &kUserScopeClass));
  if (!global) return nullptr;
  const JSAutoRealm realm(cx, global);
  // The code's `this`, and what a function called without one gets, is the scope it works on;
  // the global itself is never handed out.
  js::SetWindowProxy(cx, global, scope);
  const JS::RootedValue self(cx, JS::ObjectValue(*scope));
  if (!JS_DefineProperty(cx, global, "globalThis", self, 0)) return nullptr;

  const JS::RootedValue target(cx, JS::ObjectValue(*scope));
  const JS::RootedObject fallback(
      cx, js::NewProxyObject(cx, &kFallback, target, nullptr,
                             js::ProxyOptions().setLazyProto(true).setClass(&kFallbackClass)));
  if (!fallback) return nullptr;
  js::SetProxyReservedSlot(fallback, kSharedSlot, JS::ObjectValue(*shared));
  js::SetProxyReservedSlot(fallback, kUserSlot, JS::ObjectValue(*global));
  const JS::RootedObject fixed(cx, JS_NewObjectWithGivenProto(cx, nullptr, fallback));
  bool ignored = false;
  if (!fixed || !CopyOwnApp(scope, fixed) || !CopyFixedNames(shared, global, fixed) ||
      !JS_SetImmutablePrototype(cx, fixed, &ignored) || !JS_SetPrototype(cx, global, fixed) ||
      !JS_SetImmutablePrototype(cx, global, &ignored)) {
    return nullptr;
  }
  FreezeStandardClasses(global);
  return global;
}

}  // namespace engine
