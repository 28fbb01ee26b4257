// Notifications and idle procedures whose handlers change the lists under the host's feet.
#include "foundation/notifications.h"

#include <gtest/gtest.h>

#include "foundation/host_error.h"
#include "tezra/owned.h"
#include "viewer/idle.h"
#include "viewer/notifications.h"

namespace {

using namespace std::chrono_literals;

// Checks in which order broadcasts and idle procedures call back while the callbacks change the
// registrations. Each handler appends its letter to s_calls, and Calls() returns that text and
// empties it, so an expectation sees only the calls since the last one. Registrations outlive a
// test, so OnExit or the handlers themselves take them back.
constexpr auto kSelector = Notification::kPageWillRemoveAnnot;
std::string s_calls;

template <char Name>
void Handler(PDPage, int32_t index, void*) {
  s_calls += Name + std::to_string(index);
}

template <char Name>
void Idle(void*) {
  s_calls += Name;
}

std::string Calls() { return std::exchange(s_calls, {}); }

// Its turn comes after b and before z: c must then stay silent, d must wait for the next
// broadcast, and the error must not cost z its call.
void Changer(PDPage, int32_t, void*) {
  UnregisterNotification<kSelector>(Handler<'c'>);
  RegisterNotification<kSelector>(Handler<'d'>);
  RaiseHostError(kErrorGeneral);
}

TEST(Notifications, GoByPriorityAndSurviveChangesAndErrors) {
  // Other tests remove annotations too, which these handlers must not hear.
  const OnExit unregister([] {
    for (const auto handler : {Handler<'a'>, Handler<'b'>, Handler<'d'>, Handler<'z'>, Changer}) {
      UnregisterNotification<kSelector>(handler);
    }
  });
  RegisterNotificationWithPriority<kSelector>(Handler<'z'>, kLatePriority);
  RegisterNotification<kSelector>(Handler<'b'>);
  // Registering the same handler twice adds no second call: b1 appears once.
  RegisterNotification<kSelector>(Handler<'b'>);
  RegisterNotification<kSelector>(Changer);
  RegisterNotification<kSelector>(Handler<'c'>);
  RegisterNotificationWithPriority<kSelector>(Handler<'a'>, kEarlyPriority);

  host::Broadcast<kSelector>(nullptr, 1);
  EXPECT_EQ(Calls(), "a1b1z1");
  host::Broadcast<kSelector>(nullptr, 2);
  EXPECT_EQ(Calls(), "a2b2d2z2");
}

TEST(IdleProcs, RunAtOnceAndThenInEachPeriod) {
  const OnExit unregister([] {
    HostApplication_UnregisterIdleProc(Idle<'s'>, nullptr);
    HostApplication_UnregisterIdleProc(Idle<'0'>, nullptr);
  });
  HostApplication_RegisterIdleProc(Idle<'s'>, nullptr, kTicksPerSecond);
  HostApplication_RegisterIdleProc(Idle<'0'>, nullptr, 0);
  HostApplication_RegisterDeferredProc(Idle<'d'>, nullptr);
  const auto start = host::IdleClock::now();
  // The times are passed in, so nothing waits. A period of 0 still spaces the runs, by more than
  // 16 ms and at most 17. s runs at 0 ms and is due again at 1000 and 2000.
  for (const auto& [elapsed, calls] :
       {std::pair{0ms, "ds0"}, {16ms, ""}, {17ms, "0"}, {1000ms, "0s"}, {1999ms, "0"}}) {
    host::RunDueIdleProcs(start + elapsed);
    EXPECT_EQ(Calls(), calls) << elapsed.count();
  }
  EXPECT_EQ(host::NextIdleTime(), start + 2s);
}

void Meddler(void*) {
  s_calls += 'm';
  HostApplication_UnregisterIdleProc(Idle<'x'>, nullptr);
  // Meddler itself is due again by this time, so a second m would mean that it was re-entered.
  host::RunDueIdleProcs(host::IdleClock::now() + 1s);  // As a modal dialog would.
  HostApplication_UnregisterIdleProc(Meddler, nullptr);
}

TEST(IdleProcs, MayUnregisterThemselvesAndOthersAndAreNotReentered) {
  HostApplication_RegisterIdleProc(Meddler, nullptr, 0);
  HostApplication_RegisterIdleProc(Idle<'x'>, nullptr, 0);
  host::RunIdleProcs(40ms);
  EXPECT_EQ(Calls(), "m");
}

}  // namespace
