// The proxy in front of an object with generic or class procedures.
//
// The engine's handler classes have no type information, so this file is built without it, and does
// no more than pass each trap on.
#include <js/Proxy.h>
#include <js/Wrapper.h>

#include "runtime/engine/hooks.h"

namespace engine {
namespace {

class InterceptingHandler final : public js::ForwardingProxyHandler {
 public:
  static constexpr char kFamily = 0;
  constexpr InterceptingHandler() : ForwardingProxyHandler(&kFamily) {}

  bool get(JSContext*, JS::HandleObject proxy, JS::HandleValue receiver, JS::HandleId id,
           JS::MutableHandleValue result) const override {
    const Outcome outcome = GetGenerically(OwnRecordOf(proxy), receiver, id, result);
    if (outcome != Outcome::kLeftToEngine) return outcome == Outcome::kHandled;
    return ForwardingProxyHandler::get(cx, proxy, receiver, id, result);
  }

  bool set(JSContext*, JS::HandleObject proxy, JS::HandleId id, JS::HandleValue value,
           JS::HandleValue receiver, JS::ObjectOpResult& result) const override {
    const Outcome outcome = SetGenerically(OwnRecordOf(proxy), receiver, id, value);
    if (outcome != Outcome::kLeftToEngine) return outcome == Outcome::kHandled && result.succeed();
    const ScopedValue declined(s_declinedName, id.asRawBits());
    return ForwardingProxyHandler::set(cx, proxy, id, value, receiver, result);
  }

  // Defining a name is no way round the set procedure: it is an assignment, or it is refused.
  bool defineProperty(JSContext*, JS::HandleObject proxy, JS::HandleId id,
                      JS::Handle<JS::PropertyDescriptor> property,
                      JS::ObjectOpResult& result) const override {
    const TZObject object = OwnRecordOf(proxy);
    const bool hasSetProc = object->set || object->scriptClass->set;
    const Telling telling = hasSetProc ? TellingOf(object, id) : Telling::kLeftToEngine;
    if (telling == Telling::kRefused) return false;
    if (telling == Telling::kLeftToEngine) {
      return ForwardingProxyHandler::defineProperty(cx, proxy, id, property, result);
    }
    if (!property.hasValue()) return result.failCantRedefineProp();
    const JS::RootedValue value(cx, property.value());
    const JS::RootedValue receiver(cx, JS::ObjectValue(*proxy));
    if (id.asRawBits() != s_declinedName) return set(cx, proxy, id, value, receiver, result);
    const JS::Rooted<JS::PropertyDescriptor> plain(
        cx, JS::PropertyDescriptor::Data(value, JSPROP_ENUMERATE));
    return ForwardingProxyHandler::defineProperty(cx, proxy, id, plain, result);
  }

  bool preventExtensions(JSContext*, JS::HandleObject, JS::ObjectOpResult& result) const override {
    return result.failCantPreventExtensions();
  }

  bool ownPropertyKeys(JSContext*, JS::HandleObject proxy,
                       JS::MutableHandleIdVector ids) const override {
    if (ClassOf(proxy).enumerate) return EnumerateByClass(OwnRecordOf(proxy), ids);
    return ForwardingProxyHandler::ownPropertyKeys(cx, proxy, ids);
  }

  bool getOwnEnumerablePropertyKeys(JSContext*, JS::HandleObject proxy,
                                    JS::MutableHandleIdVector ids) const override {
    if (ClassOf(proxy).enumerate) return EnumerateByClass(OwnRecordOf(proxy), ids);
    return ForwardingProxyHandler::getOwnEnumerablePropertyKeys(cx, proxy, ids);
  }

  // The base's enumeration goes through the keys above; the forwarding one would list the target's.
  bool enumerate(JSContext*, JS::HandleObject proxy, JS::MutableHandleIdVector ids) const override {
    return BaseProxyHandler::enumerate(cx, proxy, ids);  // NOLINT(bugprone-parent-virtual-call)
  }

  // The engine's version would hand a standard method the object behind the proxy.
  bool nativeCall(JSContext*, JS::IsAcceptableThis test, JS::NativeImpl method,
                  const JS::CallArgs& args) const override {
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    return BaseProxyHandler::nativeCall(cx, test, method, args);
  }

  bool isCallable(JSObject* proxy) const override { return ClassOf(proxy).call; }
  bool isConstructor(JSObject* proxy) const override { return ClassOf(proxy).objectsConstruct; }

  bool call(JSContext*, JS::HandleObject proxy, const JS::CallArgs& args) const override {
    return CallByClass(OwnRecordOf(proxy), args);
  }

  bool construct(JSContext*, JS::HandleObject proxy, const JS::CallArgs& args) const override {
    return Construct(OwnRecordOf(proxy), args);
  }

 private:
  static const _s_TZClassRec& ClassOf(JSObject* proxy) { return *OwnRecordOf(proxy)->scriptClass; }

  // The name that a set procedure has just left to the engine, which now comes to define it.
  static inline uintptr_t s_declinedName = 0;
};

constexpr InterceptingHandler kHandler;

}  // namespace

bool IsIntercepting(JSObject* object) {
  return js::IsProxy(object) && js::GetProxyHandler(object) == &kHandler;
}

void Intercept(TZObject object) {
  const JS::RootedValue backing(cx, JS::ObjectValue(*FaceOf(object)));
  if (IsIntercepting(&backing.toObject())) return;
  if (JS::GetClass(&backing.toObject()) != &kObjectClass) RaiseHostError(kErrorBadParameter);
  const JSAutoRealm realm(cx, &backing.toObject());
  JSObject* proxy = Sure(
      js::NewProxyObject(cx, &kHandler, backing, nullptr, js::ProxyOptions().setLazyProto(true)));
  JS::SetReservedSlot(object->anchor, kFaceSlot, JS::ObjectValue(*proxy));
}

}  // namespace engine
