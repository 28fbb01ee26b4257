// Reads the script stack through a Debugger, in a compartment that no script can reach.
#include "runtime/engine/inspector.h"

#include <js/CallAndConstruct.h>
#include <js/SavedFrameAPI.h>
#include <js/Stack.h>

#include "runtime/engine/hooks.h"
#include "runtime/engine/native_call.h"
#include "runtime/engine/realm.h"
#include "runtime/stack.h"
#include "tezra/owned.h"

namespace engine {
namespace {

// A Debugger sees neither native frames nor those of the engine's own script code.
constexpr std::string_view kSource = R"js(
  const debug = new Debugger;
  let marked = [];

  function newest() {
    debug.addAllGlobalsAsDebuggees();
    return debug.getNewestFrame();
  }

  function setMark(privileged) {
    const frame = newest();
    marked = marked.filter(other => other.onStack && other !== frame);
    if (privileged && frame) marked.push(frame);
    return frame !== null;
  }

  // Undefined once no frame is marked at all.
  function isMarked() {
    marked = marked.filter(frame => frame.onStack);
    return marked.length ? marked.includes(newest()) : undefined;
  }

  function callee(depth) {
    let frame = newest();
    for (; frame && frame.type === "call" && depth > 0; --depth) frame = frame.older;
    return frame && frame.type === "call" ? frame.callee.unsafeDereference() : null;
  }

  // Evaluated code has the origin of the script that introduced it, if that is known.
  function isUserCode(script) {
    while (script && script.source.introductionType !== "user") {
      script = script.source.introductionScript;
    }
    return Boolean(script);
  }

  // A run starts with a frame of top-level code.
  function isUserStack() {
    for (let frame = newest(); frame; frame = frame.older) {
      if (!isUserCode(frame.script)) return false;
      if (frame.type === "global") break;
    }
    return true;
  }
)js";

// A plain global with the default operations, so none of the hooks on our own objects and scopes
// run for it.
const JSClass kInspectorClass{"Inspector", JSCLASS_GLOBAL_FLAGS, &JS::DefaultGlobalClassOps};

JS::PersistentRootedObject s_inspector;
// True while a question runs, including the one that first builds the inspector.
bool s_inspecting = false;
// False only when no frame can be marked, which spares the mark functions a trip through the
// debugger. It may stay true after the last marked frame has returned.
bool s_anyMark = false;

bool EnsureInspector() {
  if (s_inspector.initialized()) return true;
  const JS::RootedObject global(
      cx, JS_NewGlobalObject(cx, &kInspectorClass, nullptr, JS::DontFireOnNewGlobalHook,
                             JS::RealmOptions()));
  if (!global) return false;
  const JSAutoRealm realm(cx, global);
  JS::RootedValue ignored(cx);
  // The source constructs a Debugger in its first line, so the class must be defined before it
  // runs.
  if (!JS_DefineDebuggerObject(cx, global) || !EvaluateOwn(kSource, Origin::kUser, &ignored)) {
    return false;
  }
  // Stored last, so that a failed attempt leaves nothing behind and the next question tries again.
  s_inspector.init(cx, global);
  return true;
}

// Null when the question cannot be answered, as on an exhausted stack.
JS::Value Ask(const char* question, JS::Value primitive = JS::UndefinedValue()) {
  const ScopedValue inspecting(s_inspecting, true);
  // Sets aside an exception that is already pending, so that the clearing below drops only a
  // failure of the question itself.
  const JS::AutoSaveExceptionState pending(cx);
  // Nothing wraps the argument for the inspector's realm, so it must be a primitive.
  const JS::RootedValue argument(cx, primitive);
  JS::RootedValue answer(cx);
  bool answered = EnsureInspector();
  if (answered) {
    const JSAutoRealm realm(cx, s_inspector);
    answered =
        JS_CallFunctionName(cx, s_inspector, question, JS::HandleValueArray(argument), &answer);
  }
  // The caller's realm is current again here, and `callee` may answer with a function of another
  // compartment.
  if (answered && JS_WrapValue(cx, &answer)) return answer;
  JS_ClearPendingException(cx);
  return JS::NullValue();
}

// Whether a script function called the running native itself.
bool IsCalledDirectly() { return IsCalledByScript() && !IsCalledByStandardMethod(); }

}  // namespace

// Looks at the newest frame only. In `list.forEach(native)` that is the engine's own "self-hosted"
// code, which gives true; in a plain `native()` it is the script's, which gives false.
bool IsCalledByStandardMethod() {
  JS::RootedObject frame(cx);
  JS::RootedString source(cx);
  bool isBuiltIn = true;
  if (JS::CaptureCurrentStack(cx, &frame, JS::StackCapture(JS::MaxFrames(1)))) {
    if (!frame) return false;
    JS::GetSavedFrameSource(cx, nullptr, frame, &source);
    if (JS_StringEqualsLiteral(cx, source, "self-hosted", &isBuiltIn)) return isBuiltIn;
  }
  JS_ClearPendingException(cx);
  return true;
}

// A failed question answers null, which is not true, and so counts as document code.
bool IsDocumentCodeOnStack() { return DocumentCodeExists() && !Ask("isUserStack").isTrue(); }

bool IsInspecting() { return s_inspecting; }

void StopInspector() {
  s_inspector.reset();
  // The marks lived in the inspector's global and went with it.
  s_anyMark = false;
}

}  // namespace engine

using namespace engine;

// Marks the frame of the calling script function. A call through `forEach` is refused: the
// debugger skips that frame, and the mark would land on whichever script called `forEach`.
QSBool TZContextBeginPrivFrame(TZContext) {
  if (!cx || !IsCalledDirectly()) return false;
  // Set before asking, since the frame may be marked even if the answer gets lost.
  s_anyMark = true;
  return Ask("setMark", JS::TrueValue()).isTrue();
}

// Unlike beginning, this also works through a standard method. It unmarks the newest frame alone;
// marks of older frames stay.
void TZContextEndPrivFrame(TZContext) {
  if (s_anyMark && IsCalledByScript()) Ask("setMark", JS::FalseValue());
}

// Only the newest frame counts: a function called from a marked one is not privileged itself.
QSBool TZContextIsPrivFrame(TZContext) {
  if (!s_anyMark) return false;
  const JS::Value answer = Ask("isMarked");
  // Undefined means that no marked frame is left. A failed question gives null and keeps the flag.
  if (answer.isUndefined()) s_anyMark = false;
  return answer.isTrue() && IsCalledDirectly();
}

// Depth 0 is the running native, 1 the script function that called it, and 2 becomes `callee(1)`,
// one frame older. Reaching top-level code first gives null, with `isNative` true.
TZObject TZContextGetExecutingFunctionObject(TZContext context, uint32_t depth, QSBool* isNative,
                                             QSBool temporary) {
  JS::RootedValue function(cx);
  if (depth == 0) {
    function = runningNative ? runningNative->calleev() : JS::NullValue();
  } else if (IsCalledByScript()) {
    function = Ask("callee", JS::NumberValue(depth - 1));
  }
  if (isNative) *isNative = depth == 0 || !function.isObject();
  return function.isObject() ? Wrap(context, &function.toObject(), temporary) : nullptr;
}

// The line where the newest script frame stands, or 0 when no script is running. No exception is
// consulted.
int32_t iTZGetExceptionLineNumber(TZContext) {
  unsigned line = 0;
  JS::DescribeScriptedCaller(cx, nullptr, &line);
  return static_cast<int32_t>(line);
}
