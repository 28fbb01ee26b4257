// Many files written into one folder: every page of a manual into a file of its own, against
// `qpdf --split-pages`, and as it grows from 540 pages to 5,400; and 200 attachments, real text
// files, exported one call each, against `pdfdetach -saveall`. Each run writes into a folder that
// holds only its input.
#include <filesystem>

#include "programs.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 5;
constexpr char kLibtasn1Manual[] = "/usr/share/doc/libtasn1-doc/libtasn1.pdf";
constexpr int kAttachments = 200;

std::string AttachmentName(int i) { return "a" + std::to_string(i) + ".txt"; }

// The manual's 36 pages repeated, in a folder of its own, and a file that holds the copyright
// notes of 200 installed packages as attachments, as qpdf stores them.
const RunFiles& Files() {
  static const RunFiles files([](const RunFiles& folder) {
    for (const int copies : {15, 150}) {
      const std::string pages = std::to_string(36 * copies);
      fs::create_directory(folder.Path(pages));
      Command join{"qpdf", "--empty", "--pages"};
      for (int i = 0; i < copies; ++i) join.push_back(kLibtasn1Manual);
      join.insert(join.end(), {"--", folder.Path(pages + "/m.pdf")});
      RunProgram(join);
    }
    std::vector<fs::path> notes;
    for (const auto& entry : fs::recursive_directory_iterator("/usr/share/doc")) {
      if (entry.path().filename() == "copyright" && entry.is_regular_file()) {
        notes.push_back(entry.path());
      }
    }
    std::ranges::sort(notes);
    Command attach{"qpdf", SourceDir() / "examples/sample.pdf", folder.Path("attachments.pdf")};
    for (int i = 0; i < kAttachments && i < std::ssize(notes); ++i) {
      attach.insert(attach.end(), {"--add-attachment", notes[i], "--key=" + AttachmentName(i),
                                   "--filename=" + AttachmentName(i), "--"});
    }
    RunProgram(attach);
    fs::create_directory(folder.Path("out"));
  });
  return files;
}

// Times the command, emptying the folder of all but `keep` before each run.
void TimeIntoFolder(benchmark::State& state, const Command& command, const fs::path& folder,
                    const std::string& keep) {
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename() != keep) fs::remove(entry.path());
    }
    state.ResumeTiming();
    const ProcessResult run = RunProgram(command);
    if (run.status != 0) return state.SkipWithError(run.err.c_str());
  }
}

void QpdfSplit(benchmark::State& state, const char* pages) {
  const std::string folder = Files().Path(pages);
  TimeIntoFolder(state, {"qpdf", "--split-pages", folder + "/m.pdf", folder + "/out-%d.pdf"},
                 folder, "m.pdf");
}

void SplitPages(benchmark::State& state, const char* pages) {
  const std::string folder = Files().Path(pages);
  Command split = Host(folder + "/m.pdf", "", "");
  split.back() = SourceDir() / "examples/split-pages.js";
  split.end()[-2] = "-s";
  TimeIntoFolder(state, split, folder, "m.pdf");
}

void Pdfdetach(benchmark::State& state, const char* file) {
  TimeIntoFolder(state, {"pdfdetach", "-saveall", "-o", Files().Path("out"), Files().Path(file)},
                 Files().Path("out"), "");
}

void ExportEach(benchmark::State& state, const char* file) {
  std::string script;
  Command answers;
  for (int i = 0; i < kAttachments; ++i) {
    script += "exportDataObject('" + AttachmentName(i) + "');";
    answers.insert(answers.end(), {"--answer", Files().Path("out/" + AttachmentName(i))});
  }
  Command command = Host(Files().Path(file), script + "undefined", "");
  command.insert(command.end() - 2, answers.begin(), answers.end());
  TimeIntoFolder(state, command, Files().Path("out"), "");
}

TIMED_ROW(QpdfSplit, "pages into files/reference", "5400");
TIMED_ROW(SplitPages, "pages into files/split-pages.js", "5400");
TIMED_ROW(SplitPages, "pages into files growth/reference", "540");
TIMED_ROW(SplitPages, "pages into files growth/ten times the pages", "5400");
TIMED_ROW(Pdfdetach, "exporting attachments/reference", "attachments.pdf");
TIMED_ROW(ExportEach, "exporting attachments/one call each", "attachments.pdf");

}  // namespace
