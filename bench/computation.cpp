// What plain computation costs in a document's script, against the engine's own shell doing the
// same. Both are whole programs timed by the clock, so the work is large enough for starting them
// to count for little. The aim is at most 1.1 times as long.
#include <benchmark/benchmark.h>

#include "support/files.h"
#include "support/pdf_builder.h"
#include "support/process.h"

namespace {

using Command = std::vector<std::string>;

constexpr int kRuns = 5;

// Arithmetic on integers and doubles, and strings built, searched, cut and joined. It leaves its
// answer in `result`.
constexpr char kWork[] = R"(
var total = 0, mean = 0, words = [];
for (var i = 1; i <= 2000000; ++i) {
  total = (total + (i * 7) % 13 + (i >> 3)) | 0;
  mean += (Math.sqrt(i) - mean) / i;
  var word = (i * 2654435761 % 4294967296).toString(36);
  if (word.indexOf("z") >= 0) words.push(word.slice(1, 4).toUpperCase());
  if (words.length > 1000) words = [words.join("-").length];
}
var result = total + " " + mean.toFixed(3) + " " + words.length;
)";

constexpr char kExpected[] = "903146828 942.809 73\n";

void Time(benchmark::State& state, const Command& command) {
  for (auto _ : state) {
    const ProcessResult run = RunProgram(command);
    if (run.status != 0 || run.out != kExpected || !run.err.empty()) {
      return state.SkipWithError(("the program failed: " + run.out + run.err).c_str());
    }
  }
}

void Shell(benchmark::State& state) {
  Time(state, {"js102", "-e", std::string(kWork) + "print(result)"});
}

void DocumentScript(benchmark::State& state) {
  const TempFolder folder;
  const std::string file = folder / "work.pdf";
  PdfBuilder(1).Script("work", kWork).Write(file);
  Time(state, {BuildDir() / "bin/tezra-host", "--home", folder / "home", file, "-e", "result"});
}

BENCHMARK(Shell)->Name("computation/reference")->UseRealTime()->Iterations(kRuns);
BENCHMARK(DocumentScript)->Name("computation/document script")->UseRealTime()->Iterations(kRuns);

}  // namespace
