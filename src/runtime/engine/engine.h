// Starting and stopping the engine, its collections and its interrupts.
#pragma once

#include "runtime/engine/records.h"

namespace engine {

// Does nothing when the engine runs already; false when it cannot be started.
bool Start();
void Stop();

// A full, compacting collection, followed by the destruct procedures of what it found.
void Collect();
size_t HeapBytes();

// Set when the next entry from the engine should call Housekeep, where it is safe to run
// procedures.
inline bool housekeepingDue = false;
void Housekeep();

// Whether the script that a native returns to is to stop there, as it would at its next check.
// It then stops, and whatever error the native left pending is dropped: the failure that follows
// is one that no `catch` or `finally` sees, and nothing of that script runs on.
bool StopsOnReturn() noexcept;

// The top-level scope that belongs to no context, in whose realm the engine context rests.
JSObject* HomeScope();

}  // namespace engine
