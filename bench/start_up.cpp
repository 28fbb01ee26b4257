// What it costs to open a five-page file and print its page count, against starting the engine's
// own shell. The aim is at most 2.5 times as long and 60 MB.
#include <benchmark/benchmark.h>

#include "programs.h"
#include "support/files.h"
#include "support/process.h"

namespace {

constexpr int kRuns = 30;

void Time(benchmark::State& state, const Command& command, const std::string& expectedOutput) {
  for (auto _ : state) {
    const ProcessResult run = RunProgram(command);
    if (run.status != 0 || run.out != expectedOutput || !run.err.empty()) {
      return state.SkipWithError("the program failed");
    }
  }
  state.SetLabel(PeakMemory(command));
}

void Shell(benchmark::State& state) { Time(state, {"js102", "-e", "1"}, ""); }

void PageCount(benchmark::State& state) {
  const TempFolder home;
  Time(state,
       {BuildDir() / "bin/tezra-host", "--home", home.path(), SourceDir() / "examples/sample.pdf",
        "-e", "this.numPages"},
       "5\n");
}

BENCHMARK(Shell)->Name("start-up/reference")->UseRealTime()->Iterations(kRuns);
BENCHMARK(PageCount)->Name("start-up/page count")->UseRealTime()->Iterations(kRuns);

}  // namespace
