// Running what plug-ins have asked to be called for when nothing else is going on.
#pragma once

#include <chrono>

namespace host {

using IdleClock = std::chrono::steady_clock;

// Runs the deferred procedures that are waiting; those that they defer wait for the next time.
void RunDeferredProcs();

// One pass: the deferred procedures, then the idle procedures due at `now`, the longest due first.
// It may be entered again from a procedure's modal dialog, which then is not called itself.
void RunDueIdleProcs(IdleClock::time_point now = IdleClock::now());

// When the next pass has work, for an event loop to wait on; the clock's maximum if never.
IdleClock::time_point NextIdleTime();

// Makes passes for that long, at least one, and sleeps between them.
void RunIdleProcs(IdleClock::duration duration);

}  // namespace host
