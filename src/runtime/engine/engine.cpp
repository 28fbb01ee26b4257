// The engine's life, its limits, and the interrupts that let a running script be stopped.
#include "runtime/engine/engine.h"

#include <js/BuildId.h>
#include <js/Initialization.h>
#include <js/Interrupt.h>
#include <js/Stack.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "foundation/host_error.h"
#include "foundation/unix/platform.h"
#include "runtime/context.h"
#include "runtime/engine/hooks.h"
#include "runtime/engine/inspector.h"
#include "runtime/engine/native_call.h"
#include "runtime/engine/realm.h"
#include "runtime/engine/runs.h"

TZContext g_tzcDeb = nullptr;

namespace engine {
namespace {

constexpr uint32_t kHeapLimit = 512 << 20;
// Near its own limit the engine does little but collect, so ours must be met well before.
constexpr uint32_t kEngineHeapLimit = 3 * kHeapLimit;
constexpr size_t kStackQuota = 1 << 20;
constexpr std::chrono::milliseconds kInterruptPeriod(50);

JS::PersistentRootedObject s_home;
JS::PersistentRootedObject s_memoryInfo;
std::jthread s_interrupter;
bool s_stress = false;

// The library can be initialised only once in a process, however often the engine starts and stops.
class Library {
 public:
  Library() : ready_(JS_Init()) {}
  ~Library() {
    s_interrupter = {};
    if (ready_) JS_ShutDown();
  }
  bool ready() const { return ready_; }

 private:
  bool ready_;
};

// Marks byte-code images, so that one from another build of the engine is refused.
bool GetBuildId(JS::BuildIdCharVector* id) {
  const std::string_view version = JS_GetImplementationVersion();
  return id->append(version.data(), version.size());
}

void RequestInterrupts(std::stop_token stop, JSContext* target) {
  std::mutex mutex;
  std::unique_lock lock(mutex);
  std::condition_variable_any never;
  while (!never.wait_for(lock, stop, kInterruptPeriod, [&] { return stop.stop_requested(); })) {
    JS_RequestInterruptCallback(target);
  }
}

void CollectOnly() {
  JS::PrepareForFullGC(cx);
  JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
}

// Counts the engine's cells, and the characters and elements behind them.
bool IsOverHeapLimit() {
  JS::RootedValue bytes(cx);
  return JS_GetProperty(cx, s_memoryInfo, "mallocBytes", &bytes) &&
         bytes.toNumber() + static_cast<double>(HeapBytes()) > kHeapLimit;
}

// Whether the run is to stop, as an earlier stop or its branch procedure says.
bool IsStopDue(TZContext context) {
  return IsRunTerminated() || (context->branch && !context->branch(context));
}

void StopForGood(TZContext context) {
  StopRun(context);
  // Native code may swallow the failure, so the very next check has to stop the run again.
  JS_RequestInterruptCallback(cx);
}

bool MayContinue(TZContext context) {
  if (context->gcAllowed) JS_MaybeGC(cx);
  if (IsStopDue(context)) {
    StopForGood(context);
    return false;
  }
  if (IsOverHeapLimit() && (CollectOnly(), IsOverHeapLimit())) {
    JS_ReportOutOfMemory(cx);
    return false;
  }
  return true;
}

// The context whose run the engine may stop, or null.
TZContext StoppableContext() {
  const TZContext context = NativeCall::CurrentContext();
  return context && context != g_tzcDeb && !IsInspecting() ? context : nullptr;
}

// Failing without an exception is a stop that no script can catch.
bool OnInterrupt(JSContext*) {
  const TZContext context = StoppableContext();
  if (!context) return true;
  bool goOn = true;
  IgnoreErrors([&] { goOn = MayContinue(context); });
  return goOn;
}

bool SetUp() {
  JS_SetNativeStackQuota(cx, kStackQuota);
  JS::SetProcessBuildIdOp(GetBuildId);
  InstallJobQueue();
  CheckCodeFromText();
  if (!JS::InitSelfHostedCode(cx) || !JS_AddInterruptCallback(cx, OnInterrupt)) return false;

  s_home.init(cx, NewRealm(nullptr, &kScopeClass));
  if (!s_home) return false;
  JS::EnterRealm(cx, s_home);
  s_memoryInfo.init(cx, js::gc::NewMemoryInfoObject(cx));
  return s_memoryInfo && CatchHostError(StartRecords) == kNoError;
}

}  // namespace

bool Start() {
  if (cx) return true;
  static const Library library;
  if (!library.ready() || !(cx = JS_NewContext(kEngineHeapLimit))) return false;
  if (!SetUp()) {
    Stop();
    return false;
  }
  s_interrupter = std::jthread(RequestInterrupts, cx);
  return true;
}

bool StopsOnReturn() noexcept {
  // Only a stop that was asked for, or one already under way, ends a script as a member returns;
  // the branch procedure is otherwise the engine's checks' to ask, as often as they come.
  if (!IsRunTerminated() && !mdGetCancelState()) return false;
  const TZContext context = StoppableContext();
  if (!context) return false;
  bool stops = false;
  IgnoreErrors([&] {
    if (!IsStopDue(context)) return;
    // Native code that called the member keeps what it has pending, and goes on to its own
    // caller, which stops where it returns to script.
    JS::AutoSaveExceptionState outcome(cx);
    StopForGood(context);
    stops = IsCalledByScript();
    if (stops) outcome.drop();
  });
  return stops;
}

void Stop() {
  s_interrupter = {};
  StopRecords();
  StopInspector();
  ForgetNames();
  if (s_home) JS::LeaveRealm(cx, nullptr);
  s_home.reset();
  s_memoryInfo.reset();
  JS_DestroyContext(std::exchange(cx, nullptr));
}

void Collect() {
  CollectOnly();
  RunDestructProcs();
}

size_t HeapBytes() { return JS_GetGCParameter(cx, JSGC_BYTES); }

void Housekeep() {
  housekeepingDue = s_stress;
  if (s_stress) CollectOnly();
  RunDestructProcs();
}

JSObject* HomeScope() { return s_home; }

}  // namespace engine

void TZSetGCStress(bool enable) { engine::housekeepingDue = engine::s_stress = enable; }
