// The state of the script runs under way, and the report of their failures.
#pragma once

#include "tezra/script.h"

namespace engine {

// Stops the innermost run, and with it those out to the one whose time is up.
void TerminateRun();
// The same, asked for while the innermost run's script is where it stops: its error, made there,
// names that line.
void StopRun(TZContext context);
bool IsRunTerminated();

// Tells the context's reporters about the pending exception, if there is one. It stays pending.
void ReportPendingException(TZContext context);

}  // namespace engine
