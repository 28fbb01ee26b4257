// Work on a real manual's shape, which links, named destinations and an outline make dear when a
// page's cost grows with the file: deleting one page and half of them, extracting half of them and
// appending half of them again, each against `qpdf --pages` (the aim is at most twice as long); the
// first word read of a page after a change elsewhere against that read in the unchanged document
// (at most 1.5 times); numbering every page, one call a page, against `qpdf --overlay` of a
// numbered stamp file (at most twice, the file growing by at most the font once and the text).
#include <benchmark/benchmark.h>

#include <qpdf/QPDF.hh>

#include <filesystem>

#include "document.h"
#include "manual_file.h"
#include "programs.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "support/process.h"

namespace {

constexpr int kRuns = 5;
constexpr int kPageRead = 500;

// The manual, and a file of its page numbers to lay over it.
const RunFiles& Files() {
  static const RunFiles files([](const RunFiles& folder) {
    WriteManual(folder.Path("manual.pdf"));
    PdfBuilder stamps(kManualPages);
    for (int page = 0; page < kManualPages; ++page) {
      stamps.Text(page, std::to_string(page + 1) + " / " + std::to_string(kManualPages));
    }
    stamps.Write(folder.Path("stamps.pdf"));
  });
  return files;
}

void QpdfPages(benchmark::State& state, const char* range) {
  const RunFiles& files = Files();
  Time(state,
       {"qpdf", files.Path("manual.pdf"), "--pages", ".", range, "--", files.Path("out.pdf")});
}

void DeletePages(benchmark::State& state, const char* range) {
  const RunFiles& files = Files();
  Time(state, Host(files.Path("manual.pdf"), "deletePages(" + std::string(range) + ")",
                   files.Path("out.pdf")));
}

void QpdfAppend(benchmark::State& state) {
  const RunFiles& files = Files();
  Time(state, {"qpdf", files.Path("manual.pdf"), "--pages", ".", files.Path("manual.pdf"), "1-500",
               "--", files.Path("out.pdf")});
}

// Times a run of ours that copies pages into a file that is not there yet, and may tell on standard
// error how many links of the copies it had to remove.
void TimeCopy(benchmark::State& state, const Command& command, const std::string& output) {
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(output);
    state.ResumeTiming();
    const ProcessResult run = RunProgram(command);
    if (run.status != 0 || (!run.err.empty() && !run.err.starts_with("tezra-host: warning: "))) {
      return state.SkipWithError(run.err.c_str());
    }
  }
}

void ExtractHalf(benchmark::State& state) {
  const RunFiles& files = Files();
  const std::string part = files.Path("part.pdf");
  TimeCopy(state,
           Host(files.Path("manual.pdf"),
                "extractPages({nStart: 0, nEnd: 499, cPath: '" + part + "'})", ""),
           part);
}

void AppendHalf(benchmark::State& state) {
  const RunFiles& files = Files();
  const std::string longer = files.Path("longer.pdf");
  TimeCopy(state,
           Host(files.Path("manual.pdf"),
                "insertPages({nPage: numPages - 1, cPath: '" + files.Path("manual.pdf") +
                    "', nStart: 0, nEnd: 499})",
                longer),
           longer);
}

// Times the first word read of a page, after the change, in a document opened anew each time.
void FirstWord(benchmark::State& state, const char* change) {
  const std::string read = "getPageNthWord(" + std::to_string(kPageRead) + ", 0)";
  for (auto _ : state) {
    state.PauseTiming();
    {
      const Document document(std::filesystem::path(Files().Path("manual.pdf")));
      if (!document.Run(state, std::string(change) + "; true")) break;
      state.ResumeTiming();
      if (!document.Run(state, read)) break;
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}

void QpdfOverlay(benchmark::State& state) {
  const RunFiles& files = Files();
  Time(state, {"qpdf", files.Path("manual.pdf"), "--overlay", files.Path("stamps.pdf"), "--",
               files.Path("out.pdf")});
}

const std::string kNumbering =
    "for (var p = 0; p < numPages; p++) addWatermarkFromText({cText: (p + 1) + ' / ' + numPages, "
    "nStart: p, nFontSize: 10, nVertAlign: 4, nVertValue: 20})";

// The bytes of the font programs that the file embeds.
int64_t FontProgramBytes(const std::string& path) {
  QPDF pdf;
  pdf.processFile(path.c_str());
  int64_t bytes = 0;
  for (QPDFObjectHandle font : pdf.getAllObjects()) {
    if (!font.isDictionary() || !font.getKey("/Type").isNameAndEquals("/Font")) continue;
    QPDFObjectHandle descriptor = font.getKey("/FontDescriptor");
    if (!descriptor.isDictionary()) continue;
    for (const char* key : {"/FontFile", "/FontFile2", "/FontFile3"}) {
      QPDFObjectHandle program = descriptor.getKey(key);
      if (program.isStream()) bytes += program.getDict().getKey("/Length").getIntValue();
    }
  }
  return bytes;
}

void Numbering(benchmark::State& state) {
  const RunFiles& files = Files();
  const std::string numbered = files.Path("numbered.pdf");
  Time(state, Host(files.Path("manual.pdf"), kNumbering, numbered));
  const auto grown = static_cast<int64_t>(std::filesystem::file_size(numbered)) -
                     static_cast<int64_t>(std::filesystem::file_size(files.Path("manual.pdf")));
  const int64_t fonts = FontProgramBytes(numbered) - FontProgramBytes(files.Path("manual.pdf"));
  state.SetLabel("grows " + std::to_string(grown / 1024) + " kB: fonts " +
                 std::to_string(fonts / 1024) + " kB; " +
                 std::to_string((grown - fonts) / kManualPages) + " bytes a page");
}

TIMED_ROW(QpdfPages, "delete one/reference", "2-z");
TIMED_ROW(DeletePages, "delete one/of a thousand pages", "0");
TIMED_ROW(QpdfPages, "delete half/reference", "501-z");
TIMED_ROW(DeletePages, "delete half/of a thousand pages", "0, 499");
TIMED_ROW(QpdfPages, "extract half/reference", "1-500");
BENCHMARK(ExtractHalf)->Name("extract half/of a thousand pages")->UseRealTime()->Iterations(kRuns);
BENCHMARK(QpdfAppend)->Name("append half/reference")->UseRealTime()->Iterations(kRuns);
BENCHMARK(AppendHalf)->Name("append half/of a thousand pages")->UseRealTime()->Iterations(kRuns);
TIMED_ROW(FirstWord, "first word/reference", "");
TIMED_ROW(FirstWord, "first word/after a new title", "this.title = 'Changed'");
TIMED_ROW(FirstWord, "first word/after another page turned", "setPageRotations(3, 3, 90)");
BENCHMARK(QpdfOverlay)->Name("numbering/reference")->UseRealTime()->Iterations(kRuns);
BENCHMARK(Numbering)->Name("numbering/one call a page")->UseRealTime()->Iterations(kRuns);

}  // namespace
