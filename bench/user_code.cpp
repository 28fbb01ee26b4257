// What loops cost in the user's code at the console with a document in front, against the engine's
// own shell running the same text: one at the top level, whose names are the input's own, and one
// in a function that calls `Math.sqrt` on each step, which finds the standard name in the user's
// scope. Both are whole programs timed by the clock, so the loops are long enough for starting
// them to count for little. The aims are at most 1.5 and 1.1 times as long.
#include <benchmark/benchmark.h>

#include "programs.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "support/process.h"

namespace {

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

// As `Time`, and the program must give the answer, so that both are seen to do the same work.
void TimeAnswer(benchmark::State& state, const Command& command, const std::string& expected) {
  for (auto _ : state) {
    const ProcessResult run = RunProgram(command);
    if (run.status != 0 || run.out != expected || !run.err.empty()) {
      return state.SkipWithError(("the program failed: " + run.out + run.err).c_str());
    }
  }
}

void Shell(benchmark::State& state, const std::string& script, const std::string& value,
           const std::string& expected) {
  TimeAnswer(state, {"js102", "-e", script + " print(" + value + ")"}, expected);
}

void Console(benchmark::State& state, const std::string& script, const std::string& value,
             const std::string& expected) {
  static const TempFolder folder;
  const std::string file = folder / "front.pdf";
  PdfBuilder(1).Write(file);
  TimeAnswer(state, Host(file, script + " " + value, ""), expected);
}

TIMED_ROW(Shell, "top-level loop/reference", kTopLevel, kTopLevelValue, kTopLevelAnswer);
TIMED_ROW(Console, "top-level loop/console input", kTopLevel, kTopLevelValue, kTopLevelAnswer);
TIMED_ROW(Shell, "square roots/reference", kSquareRoots, kSquareRootsValue, kSquareRootsAnswer);
TIMED_ROW(Console, "square roots/console input", kSquareRoots, kSquareRootsValue,
          kSquareRootsAnswer);

}  // namespace
