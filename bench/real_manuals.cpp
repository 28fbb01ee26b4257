// Real manuals, as users keep them, against the programs that a user would otherwise run: reading
// one property (at most three times what pdfinfo and the engine's shell take apart, in at most
// 60 MB), the label, crop box and rotation of every page (at most 1.3 times `pdfinfo -box`, in 1.5
// times its memory), merging twenty manuals (at most 1.2 times qpdf) and 150 (against 15),
// deleting every other page one call at a time (also of a manual copied into 5,400 pages, at most
// twice qpdf's time, and at most eleven times that of 540 pages), splitting every page into a file
// of its own (at most 1.5 times `qpdf --split-pages` and twice its memory, and ten times the pages
// at most eleven times the time), one page extracted a hundred times (at most 1.2 times the memory
// of ten), and a batch over ever more copies. Each row's label gives its peak memory.
#include <fstream>
#include <map>
#include <span>
#include <sstream>

#include "programs.h"
#include "support/process.h"

namespace {

constexpr char kGraphicsManual[] = "/usr/share/doc/texlive-doc/generic/pgf/pgfmanual.pdf";
// The largest manual of texlive-latex-recommended-doc.
constexpr char kLargestLatexManual[] = "/usr/share/doc/texlive-doc/latex/lwarp/lwarp.pdf";
constexpr char kPackedDebuggerManual[] = "/usr/share/doc/valgrind/valgrind_manual.pdf.gz";
constexpr char kSmallManual[] = "/usr/share/doc/libtasn1-doc/libtasn1.pdf";  // 36 pages.
constexpr int kBatchDocuments = 5;

const RunFiles& Files() {
  static const RunFiles files([](const RunFiles& files) {
    std::ofstream(files.Path("valgrind_manual.pdf"))
        << RunProgram({"gzip", "-dc", kPackedDebuggerManual}).out;
    std::ofstream(files.Path("odd.js"))
        << "for (var i = this.numPages - 1; i >= 1; --i) if (i % 2 == 1) this.deletePages(i);";
    std::ofstream(files.Path("batch.js"))
        << "this.info.Title = 'Read ' + this.numPages;\n"
           "this.saveAs(this.path.replace(/[.]pdf$/, '-saved.pdf'));";
    for (const int copies : {15, 150}) {
      Command command{"qpdf", "--empty", "--pages"};
      command.insert(command.end(), copies, kSmallManual);
      command.insert(command.end(), {"--", files.Path(std::to_string(copies * 36) + ".pdf")});
      RunProgram(command);
    }
    for (int copy = 0; copy < 10 * kBatchDocuments; ++copy) {
      std::filesystem::copy_file(files.Path("valgrind_manual.pdf"),
                                 files.Path("batch-" + std::to_string(copy) + ".pdf"));
    }
  });
  return files;
}

// The manuals by name; the copies are named by their count of pages.
std::string ManualPath(const std::string& manual) {
  if (manual == "pgfmanual") return kGraphicsManual;
  if (manual == "lwarp") return kLargestLatexManual;
  return Files().Path(manual == "valgrind" ? "valgrind_manual.pdf" : manual + ".pdf");
}

// What reading a file's properties and starting the engine cost apart.
void PropertyPeers(benchmark::State& state, const std::string& manual) {
  TimeWithPeak(state, {"sh", "-c", "pdfinfo \"$0\" >/dev/null && js102 -e 1", ManualPath(manual)});
}

void FirstProperty(benchmark::State& state, const std::string& manual) {
  TimeWithPeak(state, Host(ManualPath(manual), "this.numPages", ""));
}

void PdfinfoBoxes(benchmark::State& state, const std::string& manual) {
  const std::string pages = RunProgram({"qpdf", "--show-npages", ManualPath(manual)}).out;
  TimeWithPeak(state, {"pdfinfo", "-box", "-f", "1", "-l", pages.substr(0, pages.find('\n')),
                       ManualPath(manual)});
}

void PageReport(benchmark::State& state, const std::string& manual) {
  TimeWithPeak(state,
               Host(ManualPath(manual),
                    "for (var p = 0, n = 0; p < numPages; p++) n += getPageLabel(p).length + "
                    "getPageBox('Crop', p)[2] + getPageRotation(p); void n",
                    ""));
}

// The first manuals of texlive-latex-recommended-doc, by their paths, with their pages.
const std::vector<std::pair<std::string, int>>& FirstManuals(int count) {
  static std::map<int, std::vector<std::pair<std::string, int>>> lists;
  auto& found = lists[count];
  if (!found.empty()) return found;
  const std::string list =
      RunProgram({"sh", "-c",
                  "dpkg -L texlive-latex-recommended-doc | grep '[.]pdf$' | sort | head -" +
                      std::to_string(count)})
          .out;
  std::istringstream lines(list);
  for (std::string path; std::getline(lines, path);) {
    found.emplace_back(path, std::stoi(RunProgram({"qpdf", "--show-npages", path}).out));
  }
  return found;
}

void QpdfMerge(benchmark::State& state, int count) {
  Command command{"qpdf", "--empty", "--pages"};
  for (const auto& [path, pages] : FirstManuals(count)) command.push_back(path);
  command.insert(command.end(), {"--", Files().Path("merged-qpdf.pdf")});
  TimeWithPeak(state, command);
}

Command MergeCommand(int count) {
  std::string script;
  for (const auto& [path, pages] : std::span(FirstManuals(count)).subspan(1)) {
    script += "insertPages({nPage: numPages - 1, cPath: '" + path +
              "', nStart: 0, nEnd: " + std::to_string(pages - 1) + "}); ";
  }
  return Host(FirstManuals(count).front().first, script, Files().Path("merged.pdf"));
}

void Merge(benchmark::State& state, int count) { TimeWithPeak(state, MergeCommand(count)); }

// The same, where what tezra-host says of a damaged manual among them (ctable's, past the first
// twenty) is its own; the growth is measured with it both times.
void MergeTellingNoRepairs(benchmark::State& state, int count) {
  Command command{"bash", "-c",
                  "set -o pipefail; \"$@\" 2>&1 >/dev/null | "
                  "{ grep -v 'is damaged; it is read as repaired' >&2; true; }",
                  "merge"};
  const Command merge = MergeCommand(count);
  command.insert(command.end(), merge.begin(), merge.end());
  TimeWithPeak(state, command);
}

void QpdfOddPages(benchmark::State& state, const std::string& manual) {
  TimeWithPeak(state, {"qpdf", ManualPath(manual), "--pages", ".", "1-z:odd", "--",
                       Files().Path("odd-qpdf.pdf")});
}

void DeleteEveryOtherPage(benchmark::State& state, const std::string& manual) {
  static const TempFolder home;
  TimeWithPeak(state, {BuildDir() / "bin/tezra-host", "--home", home.path(), ManualPath(manual),
                       "-s", Files().Path("odd.js"), "-o", Files().Path("odd.pdf")});
}

// Runs the command in a folder of its own that holds a copy of the manual as manual.pdf, since a
// split writes beside the manual and never over files that are there. What tezra-host says of links
// that lead out of the pages copied is its own, as qpdf says nothing of them.
Command InOwnFolder(const std::string& manual, const Command& command) {
  const std::string script =
      "set -o pipefail; folder=$(mktemp -d -p \"$0\"); trap 'rm -rf \"$folder\"' EXIT; "
      "cp \"$1\" \"$folder/manual.pdf\" && cd \"$folder\" && shift && \"$@\" 2>&1 "
      ">/dev/null | { grep -v 'links\\? leads\\? to pages that were not copied' >&2; true; }";
  Command wrapped{"bash", "-c", script, Files().Path(""), ManualPath(manual)};
  wrapped.insert(wrapped.end(), command.begin(), command.end());
  return wrapped;
}

Command HostInOwnFolder(const std::string& manual, const std::vector<std::string>& arguments) {
  static const TempFolder home;
  Command command{BuildDir() / "bin/tezra-host", "--home", home.path(), "manual.pdf"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return InOwnFolder(manual, command);
}

void QpdfSplit(benchmark::State& state, const std::string& manual) {
  TimeWithPeak(state, InOwnFolder(manual, {"qpdf", "--split-pages", "manual.pdf", "out-%d.pdf"}));
}

void Split(benchmark::State& state, const std::string& manual) {
  TimeWithPeak(state, HostInOwnFolder(manual, {"-s", SourceDir() / "examples/split-pages.js"}));
}

void ExtractOnePage(benchmark::State& state, int times) {
  const std::string script = "for (var k = 0; k < " + std::to_string(times) +
                             "; k++) this.extractPages({nStart: 5, cPath: this.path.replace("
                             "/manual[.]pdf$/, 'p' + k + '.pdf')})";
  TimeWithPeak(state, HostInOwnFolder("pgfmanual", {"-e", script}));
}

// What tezra-host says at the end of a batch that went well, the count of documents done, is its
// own.
void Batch(benchmark::State& state, int documents) {
  static const TempFolder home;
  Command command{"bash",
                  "-c",
                  "set -o pipefail; \"$@\" 2>&1 >/dev/null | "
                  "{ grep -v '^Batch: " +
                      std::to_string(documents) + " done, 0 failed[.]$' >&2; true; }",
                  "batch",
                  BuildDir() / "bin/tezra-host",
                  "--home",
                  home.path()};
  for (int copy = 0; copy < documents; ++copy) {
    command.push_back(Files().Path("batch-" + std::to_string(copy) + ".pdf"));
  }
  command.insert(command.end(), {"--batch", Files().Path("batch.js")});
  TimeWithPeak(state, command);
}

constexpr int kRuns = 3;

BENCHMARK_CAPTURE(PropertyPeers, , "pgfmanual")
    ->Name("pgfmanual first property/reference")
    ->UseRealTime()
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(FirstProperty, , "pgfmanual")
    ->Name("pgfmanual first property/numPages")
    ->UseRealTime()
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(PropertyPeers, , "valgrind")
    ->Name("valgrind manual first property/reference")
    ->UseRealTime()
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(FirstProperty, , "valgrind")
    ->Name("valgrind manual first property/numPages")
    ->UseRealTime()
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(PropertyPeers, , "lwarp")
    ->Name("lwarp first property/reference")
    ->UseRealTime()
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(FirstProperty, , "lwarp")
    ->Name("lwarp first property/numPages")
    ->UseRealTime()
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(PdfinfoBoxes, , "pgfmanual")
    ->Name("pgfmanual page report/reference")
    ->UseRealTime()
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(PageReport, , "pgfmanual")
    ->Name("pgfmanual page report/label crop box and rotation of each")
    ->UseRealTime()
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(QpdfMerge, , 20)
    ->Name("twenty manuals merged/reference")
    ->UseRealTime()
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(Merge, , 20)
    ->Name("twenty manuals merged/insertPages")
    ->UseRealTime()
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(MergeTellingNoRepairs, , 15)
    ->Name("manuals merged growth/reference")
    ->UseRealTime()
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(MergeTellingNoRepairs, , 150)
    ->Name("manuals merged growth/ten times the manuals")
    ->UseRealTime()
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(QpdfOddPages, , "pgfmanual")
    ->Name("pgfmanual odd pages/reference")
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(DeleteEveryOtherPage, , "pgfmanual")
    ->Name("pgfmanual odd pages/one deletePages a page")
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(QpdfOddPages, , "valgrind")
    ->Name("valgrind manual odd pages/reference")
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(DeleteEveryOtherPage, , "valgrind")
    ->Name("valgrind manual odd pages/one deletePages a page")
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(QpdfOddPages, , "5400")
    ->Name("5400 pages odd pages/reference")
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(DeleteEveryOtherPage, , "5400")
    ->Name("5400 pages odd pages/one deletePages a page")
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(DeleteEveryOtherPage, , "540")
    ->Name("odd pages of copies/reference")
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(DeleteEveryOtherPage, , "5400")
    ->Name("odd pages of copies/ten times the pages")
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(QpdfSplit, , "pgfmanual")
    ->Name("pgfmanual split/reference")
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(Split, , "pgfmanual")
    ->Name("pgfmanual split/split-pages.js")
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(QpdfSplit, , "5400")
    ->Name("5400 pages split/reference")
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(Split, , "5400")
    ->Name("5400 pages split/split-pages.js")
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(Split, , "540")->Name("split of copies/reference")->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(Split, , "5400")
    ->Name("split of copies/ten times the pages")
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(ExtractOnePage, , 10)
    ->Name("one page extracted/reference")
    ->UseRealTime()
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(ExtractOnePage, , 100)
    ->Name("one page extracted/ten times as often")
    ->UseRealTime()
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(Batch, , kBatchDocuments)
    ->Name("batch of manuals/reference")
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(Batch, , 10 * kBatchDocuments)
    ->Name("batch of manuals/ten times the documents")
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
