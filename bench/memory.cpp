// Whether resident memory stays flat while a script makes and drops what has native records.
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "runtime/context.h"
#include "runtime/members.h"
#include "script_loop.h"

namespace {

constexpr int64_t kRound = 1'000'000;

int64_t ResidentMegabytes() {
  int64_t total = 0;
  int64_t resident = 0;
  std::ifstream("/proc/self/statm") >> total >> resident;
  return resident * sysconf(_SC_PAGESIZE) >> 20;
}

TZObject Make(Call& call) { return NewObject(call.context(), "Thing"); }

void Wrap(Call& call) {
  TZObject object = nullptr;
  call.Parse(Required("oObject", object));
}

void Fail(Call&) { throw ScriptError::NotAllowed(); }

constexpr Member kMembers[] = {Method<Make>("make"), Method<Wrap>("wrap"), Method<Fail>("fail")};

// The first round lets the heap reach its working size; the second should add nothing.
void Measure(benchmark::State& state, const char* statement) {
  const TZContext context = TZGetPrivateContext();
  const TempScope temporaries(context);
  const TZObject scope = NewObject(context, "Scope");
  AddMembers(scope, kMembers);

  std::ostringstream sizes;
  sizes << "resident MB at each million: " << ResidentMegabytes();
  while (state.KeepRunningBatch(kRound) && Repeat(state, scope, statement, kRound)) {
    sizes << ' ' << ResidentMegabytes();
  }
  state.SetLabel(sizes.str());
}

BENCHMARK_CAPTURE(Measure, , "make()")->Name("memory/native objects")->Iterations(2 * kRound);
BENCHMARK_CAPTURE(Measure, , "wrap([])")->Name("memory/wrapped objects")->Iterations(2 * kRound);
BENCHMARK_CAPTURE(Measure, , "try { fail() } catch {}")
    ->Name("memory/thrown errors")
    ->Iterations(2 * kRound);

}  // namespace
