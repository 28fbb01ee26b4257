// The pending exception, and how it is put into words for the reporters.
#include "runtime/engine/exceptions.h"

#include <dlfcn.h>
#include <js/ErrorReport.h>
#include <js/SavedFrameAPI.h>
#include <js/Stack.h>

#include <algorithm>

#include "runtime/engine/hooks.h"
#include "runtime/engine/native_call.h"
#include "runtime/engine/runs.h"
#include "tezra/unicode.h"

using namespace engine;

namespace {

// Turns the pending exception into a message with a line and column and offers it to the context's
// reporters in list order. The exception is taken off the engine while it is described, made
// pending for each reporter, and left pending at the end, so that callers decide whether to clear
// it. The rest makes, throws, reads and clears exceptions for native code.
constexpr uint32_t kMostFramesKept = 128;
constexpr int32_t kUnknownPosition = -1;

struct Report {
  std::string message;
  int32_t line = kUnknownPosition;
  int32_t column = kUnknownPosition;
};

// The host process may want to know, to shut down in order.
void TellHostOfExhaustion() {
  using BailOut = void (*)(const char*, const char*, int);
  // Looked up at run time, so a process that does not export the function is simply not told.
  const auto bailOut = reinterpret_cast<BailOut>(dlsym(RTLD_DEFAULT, "QorvSecurityBailOutImpl"));
  if (bailOut) bailOut("", "", 1);
}

// Where the exception comes from: an error object knows, any other value has the stack of its
// throw.
std::string Locate(const JS::ExceptionStack& thrown, Report& report) {
  const JS::RootedObject object(
      cx, thrown.exception().isObject() ? &thrown.exception().toObject() : nullptr);
  // Null for a thrown object that is no error, which is then located by its stack like a plain
  // value.
  if (const JSErrorReport* own = object ? JS_ErrorFromException(cx, object) : nullptr) {
    report.line = static_cast<int32_t>(own->lineno);
    report.column = static_cast<int32_t>(own->column);
    const std::string_view file = own->filename ? own->filename : "";
    return std::string(file);
  }
  // With neither report nor stack, the file is empty and both positions stay at -1.
  if (!thrown.stack()) return {};
  // Skips the engine's self-hosted frames, so that the position is one in a script.
  constexpr auto kOfScripts = JS::SavedFrameSelfHosted::Exclude;
  JS::RootedString file(cx);
  uint32_t line = 0;
  uint32_t column = 0;
  JS::GetSavedFrameSource(cx, nullptr, thrown.stack(), &file, kOfScripts);
  JS::GetSavedFrameLine(cx, nullptr, thrown.stack(), &line, kOfScripts);
  JS::GetSavedFrameColumn(cx, nullptr, thrown.stack(), &column, kOfScripts);
  report.line = static_cast<int32_t>(line);
  report.column = static_cast<int32_t>(column);
  return ToUtf8(UnitsOf(file));
}

Report Describe(TZContext context, const JS::ExceptionStack& thrown) {
  Report report;
  const std::string file = Locate(thrown, report);
  if (thrown.exception().isObject()) {
    const TZObject error = Wrap(context, &thrown.exception().toObject(), kTemporary);
    report.message = TZObjectGetDataText(error, "extMessage", TZDataLookup::kInherited);
    // A message found on the object or its prototypes is used alone, without the position added
    // below.
    if (!report.message.empty()) return report;
  }
  std::u16string text = u"uncaught exception";
  ToUnits(context, thrown.exception(), text);
  report.message = ToUtf8(text);
  if (!file.empty()) report.message += '\n' + std::to_string(report.line) + ':' + file;
  return report;
}

}  // namespace

void engine::ReportPendingException(TZContext context) {
  // Asked first, because the answer depends on the exception that is about to be taken.
  if (JS_IsThrowingOutOfMemory(cx)) TellHostOfExhaustion();
  JS::ExceptionStack thrown(cx);
  // A run stopped without an exception has nothing to report and ends here.
  if (!JS_IsExceptionPending(cx) || !JS::StealPendingExceptionStack(cx, &thrown)) return;

  context = LiveContext(context);
  // Stays in place, with unknown positions, if describing the exception fails.
  Report report{"out of memory"};
  IgnoreErrors([&] {
    const TempScope scope(context);
    report = Describe(context, thrown);
  });

  // A reporter may add or remove reporters, and may run scripts.
  bool silenced = false;
  // Walks a copy, and checks each entry against the current list, so that a reporter removed by an
  // earlier one is not called.
  for (const ErrorProcData& reporter : std::vector(context->reporters)) {
    const bool isStillWanted = std::ranges::any_of(context->reporters, [&](const auto& other) {
      return other.proc == reporter.proc && other.data == reporter.data;
    });
    if (!isStillWanted || (silenced && reporter.skippable)) continue;
    // Set anew each time, as the reporter before may have cleared or replaced it.
    JS::SetPendingExceptionStack(cx, thrown);
    IgnoreErrors([&] {
      const char* message = report.message.c_str();
      // A reporter that returns false silences the skippable ones after it, while the others are
      // still called. One that throws silences nobody.
      silenced |= !reporter.proc(context, report.line, report.column, message, reporter.data);
    });
  }
  JS::SetPendingExceptionStack(cx, thrown);
}

void TZReportPendingException(TZContext context) {
  ReportPendingException(context);
  TZClearPendingException(context);
}

void engine::SetToNewError(TZVal value, std::string_view message) {
  const ValueRealm realm(value->context);
  JS::RootedObject stack(cx);
  if (!JS::CaptureCurrentStack(cx, &stack, JS::StackCapture(JS::MaxFrames(kMostFramesKept)))) {
    // The stack is optional: if it cannot be captured, the error is made without one.
    JS_ClearPendingException(cx);
  }
  unsigned line = 0;
  unsigned column = 0;
  // Line and column stay 0 when no script is running.
  JS::DescribeScriptedCaller(cx, nullptr, &line, &column);
  const JS::RootedString noFile(cx, JS_GetEmptyString(cx));
  const JS::RootedString text(cx, NewString(FromUtf8(message)));
  Sure(JS::CreateError(cx, JSEXN_ERR, stack, noFile, line, column, nullptr, text,
                       JS::NothingHandleValue, &value->value));
}

void engine::ThrowOutOfMemory() {
  // The engine context is null while the engine is stopped.
  if (cx) JS_ReportOutOfMemory(cx);
}

QSBool TZThrow(TZVal value) {
  JS_SetPendingException(cx, value->value);
  // Gives false in every case, so that a native can return the result directly as its own failure.
  return false;
}

bool TZIsExceptionPending(TZContext) { return cx && JS_IsExceptionPending(cx); }

QSBool TZGetPendingException(TZContext context, TZVal value) {
  // Copies the exception into the value and leaves it pending.
  return TZIsExceptionPending(context) && JS_GetPendingException(cx, &value->value);
}

void TZClearPendingException(TZContext) {
  if (cx) JS_ClearPendingException(cx);
}
