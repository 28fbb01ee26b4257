// ScriptProxy objects, which make the values of a 3D scene look like script objects, and the
// values that scripts hand to the scene in return.
//
// Scene code may call back into scripts in the middle of any of these, and a script may close the
// document there. So each procedure holds its own references for the whole call, and finds its
// object dead afterwards rather than gone.
#include <string>
#include <utility>
#include <vector>

#include "foundation/host_error.h"
#include "objects/doc/doc_things.h"
#include "objects/doc/threed/scene_objects.h"
#include "plugin/scripts/run_with_event.h"
#include "runtime/class.h"
#include "runtime/clients.h"
#include "runtime/context.h"
#include "runtime/errors.h"
#include "runtime/event.h"
#include "runtime/members.h"
#include "tezra/host/document.h"
#include "tezra/owned.h"

namespace {

constexpr char kProxyClass[] = "ScriptProxy";
constexpr char kImplicitKey[] = "Implicit_Method";
constexpr char k3DSubtype[] = "3D";
constexpr EventKind kDocExec{"Doc", "Exec"};
constexpr char kSceneCallFailed[] = "The 3D scene could not carry out the call.";

TZClass s_proxyClass = nullptr;

// The procedure that runs now, so that the scene's error reports become its exception. Each
// procedure restores the state that it found, so an outer one keeps an error of its own.
struct CallState {
  bool active = true;
  TZObject object = nullptr;
  std::string member;
};
CallState s_call;

class EnteredCall {
 public:
  EnteredCall(TZObject object, std::string_view member)
      : saved_(std::exchange(s_call, {true, object, std::string(member)})) {}
  EnteredCall(const EnteredCall&) = delete;
  EnteredCall& operator=(const EnteredCall&) = delete;
  ~EnteredCall() { s_call = std::move(saved_); }

  // False once the scene has reported an error.
  bool Succeeded() const { return s_call.active; }

 private:
  CallState saved_;
};

// A reference for the length of a scope.
class Held {
 public:
  explicit Held(RuntimeScriptVariant* value, bool adopt = false) : value_(value) {
    if (value_ && !adopt) value_->AddRef();
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (value_) value_->Release();
  }
  RuntimeScriptVariant* get() const { return value_; }

 private:
  RuntimeScriptVariant* value_;
};

// The values made for a call of the scene, released on every way out.
class RuntimeArguments {
 public:
  RuntimeArguments() = default;
  RuntimeArguments(const RuntimeArguments&) = delete;
  RuntimeArguments& operator=(const RuntimeArguments&) = delete;
  ~RuntimeArguments() {
    for (RuntimeScriptVariant* value : values_) value->Release();
  }
  void Add(RuntimeScriptVariant* value) { values_.push_back(value); }
  int32_t size() const { return static_cast<int32_t>(values_.size()); }
  RuntimeScriptVariant* const* data() const { return values_.data(); }

 private:
  std::vector<RuntimeScriptVariant*> values_;
};

void RuntimeValueToScript(RuntimeScriptVariant* value, std::string_view member, PDAnnot annot,
                          TZVal result);
RuntimeScriptVariant* ScriptValueToRuntime(TZVal value, PDAnnot annot);

SpatialRuntime* RuntimeOf(PDAnnot annot) {
  return OrOnHostError<SpatialRuntime*>(nullptr, [&] { return HostSpatial_GetRuntime(annot); });
}

// A script value as the scene sees it. The scene may call it back at any time.
class ProxyVariant final : public RuntimeScriptVariant {
 public:
  ProxyVariant(TZVal value, PDAnnot annot)
      : value_(TZValCreateVal(TZValGetContext(value), kLasting, value)), annot_(annot) {}

  TZVal value() const { return value_; }

  uint32_t AddRef() override { return ++references_; }
  uint32_t Release() override {
    const uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
  }

  int32_t GetType() override {
    switch (TZValGetType(value_)) {
      case TZValType::kBoolean:
        return kBoolean;
      case TZValType::kNumber:
        return kNumber;
      case TZValType::kObject:
        return kObject;
      case TZValType::kString:
        return kString;
      case TZValType::kNull:
        return kNull;
      default:
        return kUndefined;
    }
  }
  bool GetBool() override { return TZValGetBool(value_); }
  double GetDouble() override { return TZValGetDouble(value_); }

  size_t GetString(char* buffer) override {
    if (TZValGetType(value_) != TZValType::kString) return 0;
    return Guarded<size_t>(0, [&] {
      const std::string text = ValueAs<std::string>(value_);
      if (buffer) std::copy(text.c_str(), text.c_str() + text.size() + 1, buffer);
      return text.size();
    });
  }

  int32_t Get(const char* name, RuntimeScriptVariant** value) override {
    return Guarded<int32_t>(1, [&] {
      const TZObject event = NewEvent(context(), kDocExec);
      if (!MayRunScripts(event)) return 1;
      const PushedEvent pushed(event);
      const TZVal read = TZValCreate(context(), kTemporary);
      const TZObject object = ValueAs<TZObject>(value_);
      if (!object || !TZObjectGet(object, NewValue(context(), name), read)) return 1;
      *value = ScriptValueToRuntime(read, annot_);
      return 0;
    });
  }

  int32_t Put(const char* name, RuntimeScriptVariant* value) override {
    return Guarded<int32_t>(1, [&] {
      const TZObject event = NewEvent(context(), kDocExec);
      if (!MayRunScripts(event)) return 1;
      const TZVal converted = TZValCreate(context(), kTemporary);
      RuntimeValueToScript(value, name, annot_, converted);
      const PushedEvent pushed(event);
      const TZObject object = ValueAs<TZObject>(value_);
      return object && TZObjectSet(object, NewValue(context(), name), converted) ? 0 : 1;
    });
  }

  int32_t Invoke(RuntimeScriptVariant* self, int32_t count, RuntimeScriptVariant* const* arguments,
                 RuntimeScriptVariant** result) override {
    return Guarded<int32_t>(1, [&] {
      if (TZValGetType(value_) != TZValType::kObject || !TZValIsFunction(value_)) return 1;
      const TZObject event = NewEvent(context(), kDocExec);
      if (!MayRunScripts(event)) return 1;
      const TZObject function = TZValGetObject(value_, kTemporary);
      const TZObject list = NewArray(context());
      for (int32_t i = 0; i < count; ++i) {
        const TZVal argument = TZValCreate(context(), kTemporary);
        RuntimeValueToScript(arguments[i], {}, annot_, argument);
        DefineProperty(list, static_cast<uint32_t>(i), argument);
      }
      TZObject thisObject = nullptr;
      if (self) {
        const TZVal converted = TZValCreate(context(), kTemporary);
        RuntimeValueToScript(self, {}, annot_, converted);
        if (TZValGetType(converted) == TZValType::kObject) {
          thisObject = TZValGetObject(converted, kTemporary);
        }
      }
      if (!thisObject) thisObject = TZContextGetGlobalObject(context());
      const TZVal returned = TZValCreate(context(), kTemporary);
      bool called = false;
      {
        const PushedEvent pushed(event);
        called = TZObjectCallObject(thisObject, function, list, returned);
      }
      if (result) *result = new ProxyVariant(returned, annot_);
      return called ? 0 : 1;
    });
  }

 private:
  ~ProxyVariant() { TZValDestroy(value_); }

  TZContext context() const { return TZValGetContext(value_); }

  // Asks about the annotation's document, which may have closed meanwhile.
  bool MayRunScripts(TZObject event) const {
    const PDDoc doc = DocumentOfAnnot(annot_);
    return doc && TZExecScriptMaybeAlert(doc, event);
  }

  // Nothing thrown reaches the scene; a script's exception stays pending for the procedure that
  // called the scene.
  template <class Result, class Work>
  Result Guarded(Result failure, Work&& work) const {
    try {
      const ErrorFrame frame;
      const TempScope scope(context());
      return work();
    } catch (...) {
      return failure;
    }
  }

  uint32_t references_ = 1;
  TZVal value_;
  PDAnnot annot_;
};

void RuntimeValueToScript(RuntimeScriptVariant* value, std::string_view member, PDAnnot annot,
                          TZVal result) {
  if (!value) return;
  TZValSetUndefined(result);
  switch (value->GetType()) {
    case RuntimeScriptVariant::kNull:
      return TZValSetNull(result);
    case RuntimeScriptVariant::kBoolean:
      return SetValue(result, value->GetBool());
    case RuntimeScriptVariant::kNumber:
      return SetValue(result, value->GetDouble());
    case RuntimeScriptVariant::kString: {
      std::string text(value->GetString(nullptr) + 1, '\0');
      if (text.size() > 1) value->GetString(text.data());
      text.pop_back();
      return SetValue(result, text);
    }
    case RuntimeScriptVariant::kObject:
      if (!value->IsRuntimeObject()) {
        return TZValSetVal(result, static_cast<ProxyVariant*>(value)->value());
      }
      if (const TZObject proxy = NewScriptProxy(TZValGetContext(result), member, annot)) {
        Set3DObjectVariant(proxy, value);
        SetValue(result, proxy);
      }
      return;
    default:
      return;
  }
}

// A proxy handed back reaches the scene as the scene's own object.
RuntimeScriptVariant* ScriptValueToRuntime(TZVal value, PDAnnot annot) {
  if (TZValGetType(value) == TZValType::kObject) {
    if (RuntimeScriptVariant* own = VariantOf(TZValGetObject(value, kTemporary))) {
      own->AddRef();
      return own;
    }
  }
  return new ProxyVariant(value, annot);
}

// Objects of one scene cannot be handed to another; plain values and unbound objects can.
bool SameRuntimeOrPlain(TZVal value, PDAnnot annot) {
  if (TZValGetType(value) != TZValType::kObject) return true;
  const PDAnnot* other = AnnotOf(TZValGetObject(value, kTemporary));
  return !other || RuntimeOf(*other) == RuntimeOf(annot);
}

// The proxy's annotation; a live proxy always has one.
PDAnnot AnnotOfProxy(TZObject proxy) {
  const PDAnnot* annot = AnnotOf(proxy);
  if (!annot || IsDead(proxy)) throw ScriptError::DeadObject();
  return *annot;
}

void ConvertArguments(TZObject list, PDAnnot annot, RuntimeArguments& converted) {
  for (uint32_t i = 0, count = TZObjectGetLen(list); i < count; ++i) {
    const TZVal element = GetProperty(list, i);
    if (!SameRuntimeOrPlain(element, annot)) throw ScriptError(TZErrorType::kInvalidArgs);
    converted.Add(ScriptValueToRuntime(element, annot));
  }
}

// What the scene's code may have done meanwhile: closed the document, or ended the scene.
void RequireAliveAfterScene(TZObject proxy) {
  if (IsDead(proxy)) throw ScriptError::General();
}

QSBool ScriptProxyGetProc(TZObject self, const char* name, TZVal result) {
  const PDAnnot annot = AnnotOfProxy(self);
  const EnteredCall call(self, name);
  const Held value(VariantOf(self));
  RuntimeScriptVariant* member = nullptr;
  if (value.get() && value.get()->Get(name, &member) == 0 && member) {
    const Held read(member, true);
    RequireAliveAfterScene(self);
    RuntimeValueToScript(member, name, annot, result);
  }
  return call.Succeeded();
}

QSBool ScriptProxySetProc(TZObject self, const char* name, TZVal value) {
  const PDAnnot annot = AnnotOfProxy(self);
  const EnteredCall call(self, name);
  if (!SameRuntimeOrPlain(value, annot)) throw ScriptError(TZErrorType::kInvalidSet);
  const Held own(VariantOf(self));
  if (own.get()) {
    const Held converted(ScriptValueToRuntime(value, annot), true);
    own.get()->Put(name, converted.get());
    RequireAliveAfterScene(self);
  }
  return call.Succeeded();
}

// Calls the scene's value, with `self` as its this value; the result goes to `result`.
QSBool CallScene(TZObject proxy, RuntimeScriptVariant* function, RuntimeScriptVariant* self,
                 const std::string& member, TZObject arguments, TZVal result,
                 const EnteredCall& call) {
  const PDAnnot annot = AnnotOfProxy(proxy);
  RuntimeArguments converted;
  ConvertArguments(arguments, annot, converted);
  // Converting may have run a getter of the script's own.
  RequireAliveAfterScene(proxy);
  RuntimeScriptVariant* returned = nullptr;
  const int32_t answer = function->Invoke(self, converted.size(), converted.data(), &returned);
  const Held out(returned, true);
  RequireAliveAfterScene(proxy);
  if (answer == 0) RuntimeValueToScript(returned, member, annot, result);
  if (!call.Succeeded()) return false;
  // A failure that the scene neither reported nor raised as a script's exception would otherwise
  // end the whole script, past its catch and finally.
  if (answer != 0 && !TZIsExceptionPending(TZObjectGetContext(proxy))) {
    throw ScriptError::General(kSceneCallFailed);
  }
  return answer == 0;
}

// The methods toString and toSource, which the scene's object answers itself.
QSBool ScriptProxyCallNamed(TZObject self, const char* name, TZObject arguments, TZVal result) {
  if (IsDead(self) || !arguments) throw ScriptError::DeadObject();
  AnnotOfProxy(self);
  const EnteredCall call(self, name);
  const Held value(VariantOf(self));
  if (!value.get()) throw ScriptError::General(kSceneCallFailed);
  RuntimeScriptVariant* method = nullptr;
  if (value.get()->Get(name, &method) != 0 || !method) {
    if (!call.Succeeded()) return false;
    throw ScriptError::General(kSceneCallFailed);
  }
  const Held held(method, true);
  RequireAliveAfterScene(self);
  return CallScene(self, method, value.get(), name, arguments, result, call);
}

QSBool ScriptProxyCallProc(TZObject self, TZObject callee, TZObject arguments, TZVal result) {
  if (!callee || IsDead(callee) || (self && IsDead(self)) || !arguments) {
    throw ScriptError::DeadObject();
  }
  AnnotOfProxy(callee);
  const EnteredCall call(callee, {});
  const Held thisValue(self ? VariantOf(self) : nullptr);
  const Held function(VariantOf(callee));
  if (!function.get()) throw ScriptError::General(kSceneCallFailed);
  return CallScene(callee, function.get(), thisValue.get(), {}, arguments, result, call);
}

constexpr Member kOwnMembers[] = {
    Hidden({.name = "toSource", .call = ScriptProxyCallNamed}),
    Hidden({.name = "toString", .call = ScriptProxyCallNamed}),
    Hidden({.name = "prototype", .get = ScriptProxyGetProc}),
};

QSBool ScriptProxyConstruct(TZObject self, const char*, TZObject holder, TZVal result) {
  if (VariantOf(self)) return ScriptProxyCallProc(nullptr, self, holder, result);
  std::optional<PDAnnot> annot;
  if (holder) {
    if (const PDAnnot* given = AnnotOf(holder)) annot = *given;
    FreePrivateValue<PDAnnot>(holder, kAnnotKey);
  }
  if (!holder || GetPrivateNumber(holder, kImplicitKey) == 0) AddMembers(self, kOwnMembers);
  const bool is3D =
      annot && OrOnHostError(false, [&] {
        return HostDocument_AnnotGetSubtype(*annot) == HostKernel_AtomFromString(k3DSubtype);
      });
  if (!is3D) throw ScriptError::General();
  Register3DObject(self, DocumentOfAnnot(*annot), *annot);
  TZClientAddTZObject(TZObjectGetContext(self), self, kProxyClass);
  SetValue(result, self);
  return true;
}

}  // namespace

TZObject NewScriptProxy(TZContext context, std::string_view member, PDAnnot annot) {
  if (!s_proxyClass) return nullptr;
  const TZObject holder = TZObjectCreate(context, kTemporary, "Object", nullptr);
  TZObjectSetParent(holder, nullptr);
  SetPrivateValue(holder, kAnnotKey, annot);
  const OnExit freeHolder([&] { FreePrivateValue<PDAnnot>(holder, kAnnotKey); });
  SetPrivateNumber(holder, kImplicitKey, member == "toString" || member == "toSource");
  return TZClassInstantiate(s_proxyClass, context, kTemporary, holder);
}

bool ScriptProxyClassExists() { return s_proxyClass != nullptr; }

void MakeScriptProxyClass(TZContext context) {
  if (s_proxyClass) return;
  s_proxyClass = TZClassCreate(context, TZContextGetGlobalObject(context), nullptr, kProxyClass,
                               ScriptProxyConstruct);
  TZClassSetGetProc(s_proxyClass, ScriptProxyGetProc);
  TZClassSetSetProc(s_proxyClass, ScriptProxySetProc);
  TZClassSetCallProc(s_proxyClass, ScriptProxyCallProc);
  TZClassEnableGenericContructProc(s_proxyClass);
}

int32_t Runtime3DErrorProc(int32_t warning, const char* message, void* clientData) {
  if (warning != 0 || !s_call.active) return 0;
  if (s_call.object) {
    s_call.active = false;
    ScriptError::General(message ? message : "").MakePending(s_call.object, s_call.member.c_str());
  }
  static_cast<SpatialRuntime*>(clientData)->Acknowledge("");
  return 1;
}
