// What loops cost in the user's code at the console with a document in front, against the engine's
// own shell running the same text: one at the top level, whose names are the input's own, and one
// in a function that calls `Math.sqrt` on each step, which finds the standard name in the user's
// scope. Both are whole programs timed by the clock, so the loops are long enough for starting
// them to count for little. The aims are at most 1.5 and 1.1 times as long.
#include <benchmark/benchmark.h>

#include "support/files.h"
#include "support/pdf_builder.h"
#include "support/process.h"

namespace {

using Command = std::vector<std::string>;

constexpr int kRuns = 5;

// The shell prints what the console shows of the value of the text's last statement.
constexpr char kTopLevel[] = "for (var p = 0, n = 0; p < 100000000; p++) n += p;";
constexpr char kTopLevelValue[] = "n";
constexpr char kTopLevelAnswer[] = "4999999950000000\n";
constexpr char kSquareRoots[] = "";
constexpr char kSquareRootsValue[] =
    "(function () { for (var i = 0, s = 0; i < 600000000; i++) s += Math.sqrt(i); "
    "return Math.round(s); })()";
constexpr char kSquareRootsAnswer[] = "9797958958885\n";

void Time(benchmark::State& state, const Command& command, const std::string& expected) {
  for (auto _ : state) {
    const ProcessResult run = RunProgram(command);
    if (run.status != 0 || run.out != expected || !run.err.empty()) {
      return state.SkipWithError(("the program failed: " + run.out + run.err).c_str());
    }
  }
}

void Shell(benchmark::State& state, const std::string& script, const std::string& value,
           const std::string& expected) {
  Time(state, {"js102", "-e", script + " print(" + value + ")"}, expected);
}

void Console(benchmark::State& state, const std::string& script, const std::string& value,
             const std::string& expected) {
  const TempFolder folder;
  const std::string file = folder / "front.pdf";
  PdfBuilder(1).Write(file);
  Time(state,
       {BuildDir() / "bin/tezra-host", "--home", folder / "home", file, "-e", script + " " + value},
       expected);
}

BENCHMARK_CAPTURE(Shell, , kTopLevel, kTopLevelValue, kTopLevelAnswer)
    ->Name("top-level loop/reference")
    ->UseRealTime()
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(Console, , kTopLevel, kTopLevelValue, kTopLevelAnswer)
    ->Name("top-level loop/console input")
    ->UseRealTime()
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(Shell, , kSquareRoots, kSquareRootsValue, kSquareRootsAnswer)
    ->Name("square roots/reference")
    ->UseRealTime()
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(Console, , kSquareRoots, kSquareRootsValue, kSquareRootsAnswer)
    ->Name("square roots/console input")
    ->UseRealTime()
    ->Iterations(kRuns);

}  // namespace
