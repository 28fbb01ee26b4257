// Work on many pages against the programs that do the same: rotating and saving 5,000 pages
// against `qpdf --rotate` (the aim is at most 1.5 times as long), reading every word of 400
// pages, as read and after a change, against `pdftotext -bbox` (at most twice), and deleting half
// of 5,000 pages against deleting half of 500 (at most fifteen times). The pages are a real
// manual's, with its links.
#include <benchmark/benchmark.h>

#include "programs.h"
#include "support/files.h"
#include "support/process.h"

namespace {

constexpr char kManual[] = "/usr/share/doc/libtasn1-doc/libtasn1.pdf";
constexpr int kRuns = 5;

void Copies(const RunFiles& files, const std::string& name, int times) {
  Command command{"qpdf", "--empty", "--pages"};
  for (int i = 0; i < times; ++i) command.push_back(kManual);
  command.insert(command.end(), {"--", files.Path(name)});
  RunProgram(command);
}

// Copies of a real manual.
const RunFiles& Files() {
  static const RunFiles files([](const RunFiles& folder) {
    Copies(folder, "5000.pdf", 139);  // 5,004 pages.
    Copies(folder, "400.pdf", 11);    // 396 pages.
    RunProgram({"qpdf", "--empty", "--pages", folder.Path("5000.pdf"), "1-500", "--",
                folder.Path("500.pdf")});
  });
  return files;
}

const std::string kEveryWord =
    "for (var p = 0, n = 0; p < numPages; p++) for (var i = 0, c = getPageNumWords(p); i < c; "
    "i++) n += getPageNthWord(p, i).length; void n";

void QpdfRotate(benchmark::State& state) {
  const RunFiles& files = Files();
  Time(state, {"qpdf", "--rotate=+90", files.Path("5000.pdf"), files.Path("out.pdf")});
}

void Rotate(benchmark::State& state) {
  const RunFiles& files = Files();
  Time(state,
       Host(files.Path("5000.pdf"), "setPageRotations({nRotate: 90})", files.Path("out.pdf")));
}

void PdftotextBbox(benchmark::State& state) {
  const RunFiles& files = Files();
  Time(state, {"pdftotext", "-bbox", files.Path("400.pdf"), files.Path("out.html")});
}

void EveryWord(benchmark::State& state, const char* change) {
  Time(state, Host(Files().Path("400.pdf"), change + kEveryWord, ""));
}

void DeleteHalf(benchmark::State& state, const char* file, int pages) {
  const RunFiles& files = Files();
  const std::string script = "deletePages(0, " + std::to_string(pages / 2 - 1) + ")";
  Time(state, Host(files.Path(file), script, files.Path("out.pdf")));
}

BENCHMARK(QpdfRotate)->Name("rotate/reference")->UseRealTime()->Iterations(kRuns);
BENCHMARK(Rotate)->Name("rotate/5000 pages")->UseRealTime()->Iterations(kRuns);
BENCHMARK(PdftotextBbox)->Name("words/reference")->UseRealTime()->Iterations(kRuns);
BENCHMARK_CAPTURE(EveryWord, , "")->Name("words/every word")->UseRealTime()->Iterations(kRuns);
BENCHMARK_CAPTURE(EveryWord, , "this.title = 'Changed'; ")
    ->Name("words/every word after a change")
    ->UseRealTime()
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(DeleteHalf, small, "500.pdf", 500)
    ->Name("delete/reference")
    ->UseRealTime()
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(DeleteHalf, large, "5000.pdf", 5004)
    ->Name("delete/ten times the pages")
    ->UseRealTime()
    ->Iterations(kRuns);

}  // namespace
