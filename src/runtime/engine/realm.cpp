// Making a realm safe: what is removed from it, and the functions that replace the engine's.
#include "runtime/engine/realm.h"

#include <js/CallAndConstruct.h>
#include <js/CompilationAndEvaluation.h>
#include <js/Principals.h>
#include <js/RegExp.h>
#include <js/ScriptPrivate.h>
#include <js/SourceText.h>
#include <js/friend/ErrorMessages.h>

#include "runtime/engine/hooks.h"
#include "runtime/engine/inspector.h"
#include "runtime/engine/native_call.h"
#include "runtime/engine/properties.h"

namespace engine {
namespace {

// Each of these can call a native with chosen arguments without leaving a frame.
constexpr const char* kRemovedGlobals[] = {"Proxy", "Reflect", "WebAssembly"};

// The script functions that the runtime needs in a realm, compiled on first use. They touch nothing
// that a script can replace: `apply` and `construct` are natives of ours.
constexpr std::string_view kHelperSource = R"js(({
  __proto__: null,
  run(job) { "use strict"; job(); },
  bind(apply, construct, target, self, first) {
    "use strict";
    return function bound(...rest) {
      return new.target ? construct(target, first, rest) : apply(target, first, rest, self);
    };
  },
}))js";

// The slot of a global object, after those of an anchor, that holds its helpers by origin, and
// after them the global of the user's code that works on it.
constexpr size_t kHelpersSlot = kAnchorSlotCount;
static_assert(kHelpersSlot < JSCLASS_GLOBAL_APPLICATION_SLOTS);
constexpr uint32_t kUserScopeElement = 2;

bool s_documentCodeExists = false;

bool CallHelper(Origin origin, const char* name, const JS::HandleValueArray& arguments,
                JS::MutableHandleValue result) {
  const JS::RootedObject global(cx, JS::CurrentGlobalOrNull(cx));
  const JS::RootedObject byOrigin(cx, &JS::GetReservedSlot(global, kHelpersSlot).toObject());
  const auto index = static_cast<uint32_t>(origin);
  JS::RootedValue helpers(cx);
  if (!JS_GetElement(cx, byOrigin, index, &helpers)) return false;
  if (helpers.isUndefined() && !(EvaluateOwn(kHelperSource, origin, &helpers) &&
                                 JS_DefineElement(cx, byOrigin, index, helpers, 0))) {
    return false;
  }
  const JS::RootedObject holder(cx, &helpers.toObject());
  return JS_CallFunctionName(cx, holder, name, arguments, result);
}

// The elements of the two arrays that a bound function passes on.
bool JoinArguments(const JS::CallArgs& args, JS::MutableHandleValueVector joined) {
  JS::RootedValue element(cx);
  for (const unsigned position : {1, 2}) {
    const JS::RootedObject array(cx, &args[position].toObject());
    uint32_t length = 0;
    if (!JS::GetArrayLength(cx, array, &length)) return false;
    for (uint32_t i = 0; i < length; ++i) {
      if (!JS_GetElement(cx, array, i, &element) || !joined.append(element)) return false;
    }
  }
  return true;
}

bool ApplyBound(JSContext*, unsigned argc, JS::Value* vp) {
  const JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedValueVector joined(cx);
  return JoinArguments(args, &joined) && JS::Call(cx, args[3], args[0], joined, args.rval());
}

bool ConstructBound(JSContext*, unsigned argc, JS::Value* vp) {
  const JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  JS::RootedValueVector joined(cx);
  JS::RootedObject made(cx);
  if (!JoinArguments(args, &joined) || !JS::Construct(cx, args[0], joined, &made)) return false;
  args.rval().setObject(*made);
  return true;
}

bool NewNative(JSNative native, JS::MutableHandleValue value) {
  JSFunction* function = JS_NewFunction(cx, native, 0, 0, nullptr);
  if (function) value.setObject(*JS_GetFunctionObject(function));
  return function;
}

// The engine's bound functions leave no frame, so a native bound by a document would run with the
// rights of whoever calls it. Ours is a script function, with the origin of the code that bound it.
bool Bind(JSContext*, unsigned argc, JS::Value* vp) {
  const JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  if (!args.thisv().isObject() || !JS::IsCallable(&args.thisv().toObject())) {
    JS_ReportErrorNumberASCII(cx, js::GetErrorMessage, nullptr, JSMSG_NOT_FUNCTION, "this");
    return false;
  }
  const JS::HandleValueArray given(args);
  JS::RootedValueArray<5> parts(cx);
  if (!NewNative(ApplyBound, parts[0]) || !NewNative(ConstructBound, parts[1])) return false;
  parts[2].set(args.thisv());
  parts[3].set(args.get(0));
  JSObject* first =
      JS::NewArrayObject(cx, argc > 1 ? JS::HandleValueArray::subarray(given, 1, argc - 1)
                                      : JS::HandleValueArray::empty());
  if (!first) return false;
  parts[4].setObject(*first);

  const bool byUser = IsCalledByScript() && !IsDocumentCodeOnStack();
  return CallHelper(byUser ? Origin::kUser : Origin::kDocument, "bind", parts, args.rval());
}

// The engine's `stringify` leaves no frame either, and hands a `toJSON` member a key of the
// object's choosing. Ours calls it as native code calls any conversion.
bool Stringify(JSContext*, unsigned argc, JS::Value* vp) {
  const JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  const JS::RootedValue standard(cx, js::GetFunctionNativeReserved(&args.callee(), 0));
  NativeCall call(NativeCall::CurrentContext(), NativeCall::Kind::kConversion);
  return call.Finish(JS::Call(cx, args.thisv(), standard, args, args.rval()));
}

bool ReplaceStringify() {
  JS::RootedObject json(cx);
  JS::RootedValue standard(cx);
  if (!JS_GetClassObject(cx, JSProto_JSON, &json) ||
      !JS_GetProperty(cx, json, "stringify", &standard)) {
    return false;
  }
  JSFunction* ours = js::DefineFunctionWithReserved(cx, json, "stringify", Stringify, 3, 0);
  if (ours) js::SetFunctionNativeReserved(JS_GetFunctionObject(ours), 0, standard);
  return ours;
}

// Text becomes code only where the script that asks for it is at home: one that calls `eval` or
// `Function` of its own realm itself. Another realm's `eval` in hand, or one that the engine calls
// on its own, as a `toJSON` member, would give the text the rights of a realm that did not write
// it.
bool AllowsCodeFromText(JSContext*, JS::RuntimeCode, JS::HandleString) {
  JSObject* asking = JS::GetScriptedCallerGlobal(cx);
  return asking && asking == JS::CurrentGlobalOrNull(cx);
}

constexpr JSSecurityCallbacks kSecurityCallbacks{.contentSecurityPolicyAllows = AllowsCodeFromText};

bool Harden(JS::HandleObject global) {
  for (const char* name : kRemovedGlobals) {
    if (!JS_DeleteProperty(cx, global, name)) return false;
  }
  JSObject* helpers = JS_NewObjectWithGivenProto(cx, nullptr, nullptr);
  if (!helpers) return false;
  JS::SetReservedSlot(global, kHelpersSlot, JS::ObjectValue(*helpers));
  const JS::RootedObject functionPrototype(cx, JS::GetRealmFunctionPrototype(cx));
  return JS_DefineFunction(cx, functionPrototype, "bind", Bind, 1, 0) && ReplaceStringify();
}

}  // namespace

const char* IntroductionType(Origin origin) {
  if (origin == Origin::kUser) return "user";
  s_documentCodeExists = true;
  return "document";
}

bool DocumentCodeExists() { return s_documentCodeExists; }

bool RunWithOrigin(JS::HandleScript script, Origin origin, JS::HandleObjectVector chain,
                   JS::MutableHandleValue result) {
  if (!script) return false;
  if (origin == Origin::kDocument) JS::SetScriptPrivate(script, JS::TrueValue());
  return chain.empty() ? JS_ExecuteScript(cx, script, result)
                       : JS_ExecuteScript(cx, chain, script, result);
}

bool IsCalledByDocumentCode() {
  return DocumentCodeExists() && IsCalledByScript() && JS::GetScriptedCallerPrivate(cx).isTrue();
}

JSObject* NewRealm(JSObject* sibling, const JSClass* kind) {
  JS::RealmOptions options;
  options.creationOptions().setToSourceEnabled(true);
  options.behaviors().setClampAndJitterTime(false);
  if (sibling) options.creationOptions().setExistingCompartment(sibling);
  const JS::RootedObject global(
      cx, JS_NewGlobalObject(cx, kind, nullptr, JS::DontFireOnNewGlobalHook, options));
  if (!global) return nullptr;
  const JSAutoRealm realm(cx, global);
  return JS::InitRealmStandardClasses(cx) && Harden(global) ? global.get() : nullptr;
}

void CheckCodeFromText() { JS_SetSecurityCallbacks(cx, &kSecurityCallbacks); }

JSObject* UserScopeOf(JS::HandleObject scope, JS::HandleObject shared, bool fresh) {
  if (fresh) return NewUserScope(scope, shared);
  const JS::RootedObject held(cx, &JS::GetReservedSlot(scope, kHelpersSlot).toObject());
  JS::RootedValue kept(cx);
  if (!JS_GetElement(cx, held, kUserScopeElement, &kept)) return nullptr;
  if (kept.isObject()) return &kept.toObject();
  const JS::RootedObject made(cx, NewUserScope(scope, shared));
  const JSAutoRealm realm(cx, held);
  return made && JS_DefineElement(cx, held, kUserScopeElement, made,
                                  JSPROP_READONLY | JSPROP_PERMANENT)
             ? made.get()
             : nullptr;
}

// The engine's own way to clear them leaves a count of matches without the matches, so the
// realm matches nothing against nothing instead.
void ClearRealmState(JS::HandleObject global) {
  const JSAutoRealm realm(cx, global);
  const JS::RootedObject nothing(cx, Sure(JS::NewRegExpObject(cx, "", 0, JS::RegExpFlags())));
  size_t index = 0;
  JS::RootedValue ignored(cx);
  Sure(JS::ExecuteRegExp(cx, global, nothing, u"", 0, &index, true, &ignored));
}

bool CallUnprivileged(JS::HandleObject function) {
  const JSAutoRealm realm(cx, function);
  JS::RootedValue value(cx, JS::ObjectValue(*function));
  JS::RootedValue ignored(cx);
  return CallHelper(Origin::kDocument, "run", JS::HandleValueArray(value), &ignored);
}

bool EvaluateOwn(std::string_view source, Origin origin, JS::MutableHandleValue result) {
  JS::SourceText<mozilla::Utf8Unit> text;
  JS::CompileOptions options(cx);
  options.setFileAndLine("Tezra", 1).setIntroductionType(IntroductionType(origin));
  if (!text.init(cx, source.data(), source.size(), JS::SourceOwnership::Borrowed)) return false;
  const JS::RootedScript script(cx, JS::Compile(cx, options, text));
  return RunWithOrigin(script, origin, JS::RootedObjectVector(cx), result);
}

}  // namespace engine
