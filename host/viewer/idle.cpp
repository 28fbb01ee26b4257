// Schedules idle and deferred procedures.
#include "viewer/idle.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "core/interrupts.h"
#include "core/report.h"
#include "tezra/host/application.h"
#include "tezra/host/shell.h"
#include "tezra/owned.h"

namespace host {
namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;

// A procedure and its data together identify a registration, so one procedure may be registered
// several times with different data. Run reports a failure instead of passing it on, so that the
// other calls of a pass still run.
struct Call {
  IdleProc procedure;
  void* clientData;

  void Run() const {
    TryAndReport([this] { procedure(clientData); });
  }
  bool operator==(const Call&) const = default;
};

struct Periodic {
  Call call;
  IdleClock::duration period;
  IdleClock::time_point due;  // At first the clock's epoch, which is past.
  bool registered = true;
  bool running = false;
};

std::vector<Call> s_deferred;
// Shared with the pass under way, which outlasts a procedure that unregisters itself or another.
std::vector<std::shared_ptr<Periodic>> s_periodic;

}  // namespace

void RunDeferredProcs() {
  // The list is emptied before the first call, so a procedure that defers another adds to a new
  // list and does not disturb this loop.
  for (const Call& call : std::exchange(s_deferred, {})) call.Run();
}

void RunDueIdleProcs(IdleClock::time_point now) {
  RunDeferredProcs();
  // A copy of the pointers: procedures may register and unregister during the pass, which changes
  // s_periodic. One registered now waits for the next pass; one unregistered is skipped by its
  // flag.
  auto pass = s_periodic;
  std::ranges::stable_sort(pass, {}, &Periodic::due);
  for (const auto& entry : pass) {
    if (!entry->registered || entry->running || entry->due > now) continue;
    // Set before the call, so that it holds even if the call fails. It counts from this pass, so
    // missed periods are not made up: with a period of 1 s, a pass at 5 s sets 6 s.
    entry->due = now + entry->period;
    const ScopedValue running(entry->running, true);
    entry->call.Run();
  }
}

IdleClock::time_point NextIdleTime() {
  auto next = s_deferred.empty() ? IdleClock::time_point::max() : IdleClock::now();
  for (const auto& entry : s_periodic) {
    // A running procedure is left out, since a nested pass would skip it and a loop waiting on its
    // due time could spin.
    if (!entry->running) next = std::min(next, entry->due);
  }
  return next;
}

void RunIdleProcs(IdleClock::duration duration) {
  auto now = IdleClock::now();
  // Limits the duration to what the clock can still hold, so that a huge one does not overflow.
  const auto end = now + std::min(duration, IdleClock::time_point::max() - now);
  // Sleeps in short steps, so that an interrupt ends the wait.
  constexpr auto kLongestSleep = std::chrono::milliseconds(100);
  for (RunDueIdleProcs(now); now < end && !RunStopRequested(); RunDueIdleProcs(now)) {
    std::this_thread::sleep_until(std::min({NextIdleTime(), end, now + kLongestSleep}));
    now = IdleClock::now();
  }
}

void HostApplication_RegisterIdleProc(IdleProc procedure, void* clientData,
                                      uint32_t periodInTicks) {
  Require(procedure != nullptr);
  // Registering the same pair again replaces it, with the new period and due at the next pass.
  HostApplication_UnregisterIdleProc(procedure, clientData);
  // Zero counts as one tick; a period of nothing would leave the procedure due all the time.
  // Rounding up keeps it from being called early.
  const auto period = std::chrono::ceil<IdleClock::duration>(Ticks(std::max(periodInTicks, 1u)));
  s_periodic.push_back(std::make_shared<Periodic>(Periodic{{procedure, clientData}, period}));
}

void HostApplication_UnregisterIdleProc(IdleProc procedure, void* clientData) {
  const auto entry = std::ranges::find(s_periodic, Call{procedure, clientData}, &Periodic::call);
  if (entry == s_periodic.end()) return;
  (*entry)->registered = false;
  s_periodic.erase(entry);
}

void HostApplication_RegisterDeferredProc(IdleProc procedure, void* clientData) {
  Require(procedure != nullptr);
  s_deferred.push_back({procedure, clientData});
}

}  // namespace host

namespace host {

void HostShell_PumpEvents() { RunDueIdleProcs(); }

}  // namespace host
