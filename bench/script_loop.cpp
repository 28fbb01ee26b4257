// Repeating a script statement.
#include "script_loop.h"

#include "runtime/context.h"
#include "runtime/event.h"
#include "runtime/object.h"
#include "runtime/script.h"

bool Repeat(benchmark::State& state, TZObject scope, const std::string& statement, int64_t times) {
  // The statement is pasted in as text, so it can read the counter `i`, and the arrow function
  // keeps `i` out of the scope's own names.
  const std::string loop =
      "(() => { for (let i = 0; i < " + std::to_string(times) + "; ++i) { " + statement + " } })()";
  const TZContext context = TZObjectGetContext(scope);
  const TempScope temporaries(context);
  const PushedEvent event(NewEvent(context, kDocOpen));
  const TZScript script = TZScriptCreate(context, kTemporary, loop.c_str(), "bench", 1);
  const bool succeeded = TZExecScript(TZExecCreate(scope, kTemporary), script, nullptr, false);
  if (!succeeded) state.SkipWithError("the script failed");
  return succeeded;
}

void TimeStatement(benchmark::State& state, TZObject scope, const std::string& statement) {
  // All iterations in one loop, so that compiling it counts for nothing.
  while (state.KeepRunningBatch(state.max_iterations)) {
    // The batch is the whole iteration count, so this body runs once: for 1000 iterations, one
    // script loops 1000 times, and the next check ends the timing.
    if (!Repeat(state, scope, statement, state.max_iterations)) break;
  }
}
