// Work on two real manuals against the programs that do the same: reading every word against
// `pdftotext -bbox` (the aim is at most 1.2 times as long and 1.5 times the memory), and numbering
// every page, one call a page, against `qpdf --overlay` of a numbered stamp file (at most 1.3
// times). And work that should grow no faster than itself, ten times of it against once: the
// first word of every page, a page's annotations, bookmarks and attachments made one at a time.
#include <benchmark/benchmark.h>

#include <qpdf/QPDF.hh>

#include "programs.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "support/process.h"

namespace {

constexpr int kRuns = 5;
constexpr char kPgfManual[] = "/usr/share/doc/texlive-doc/generic/pgf/pgfmanual.pdf";
constexpr char kLibtasn1Manual[] = "/usr/share/doc/libtasn1-doc/libtasn1.pdf";

int PageCount(const std::string& path) {
  QPDF pdf;
  pdf.processFile(path.c_str());
  return static_cast<int>(pdf.getAllPages().size());
}

void Stamps(const std::string& manual, const std::string& path) {
  const int pages = PageCount(manual);
  PdfBuilder stamps(pages);
  for (int page = 0; page < pages; ++page) {
    stamps.Text(page, std::to_string(page + 1) + " / " + std::to_string(pages));
  }
  stamps.Write(path);
}

PdfBuilder WithLinks(int count) {
  PdfBuilder pdf(1);
  std::string links;
  for (int i = 0; i < count; ++i) {
    links +=
        pdf.AddObject("<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] /Border [0 0 0] >>") + " ";
  }
  return pdf.Page(0, "/Annots [" + links + "]");
}

const RunFiles& Files() {
  static const RunFiles files([](const RunFiles& folder) {
    WriteFile(folder.Path("valgrind.pdf"),
              RunProgram({"zcat", "/usr/share/doc/valgrind/valgrind_manual.pdf.gz"}).out);
    Stamps(folder.Path("valgrind.pdf"), folder.Path("valgrind stamps.pdf"));
    Stamps(kPgfManual, folder.Path("pgf stamps.pdf"));
    Command copies{"qpdf", "--empty", "--pages"};
    for (int i = 0; i < 139; ++i) copies.push_back(kLibtasn1Manual);  // 5,004 pages.
    copies.insert(copies.end(), {"--", folder.Path("5000.pdf")});
    RunProgram(copies);
    RunProgram({"qpdf", "--empty", "--pages", folder.Path("5000.pdf"), "1-500", "--",
                folder.Path("500.pdf")});
    WithLinks(500).Write(folder.Path("500 links.pdf"));
    WithLinks(5000).Write(folder.Path("5000 links.pdf"));
  });
  return files;
}

std::string Manual(const char* name) {
  return std::string_view(name) == "pgf" ? kPgfManual : Files().Path("valgrind.pdf");
}

const std::string kEveryWord =
    "for (var p = 0, n = 0; p < numPages; p++) for (var i = 0, c = getPageNumWords(p); i < c; "
    "i++) n += getPageNthWord(p, i).length; void n";

const std::string kNumbering =
    "for (var p = 0; p < numPages; p++) addWatermarkFromText({cText: (p + 1) + ' / ' + numPages, "
    "nStart: p, nFontSize: 10, nVertAlign: 4, nVertValue: 20})";

void PdftotextBbox(benchmark::State& state, const char* manual) {
  TimeWithPeak(state, {"pdftotext", "-q", "-bbox", Manual(manual), Files().Path("out.html")});
}

void EveryWord(benchmark::State& state, const char* manual) {
  TimeWithPeak(state, Host(Manual(manual), kEveryWord, ""));
}

void QpdfOverlay(benchmark::State& state, const char* manual) {
  Time(state, {"qpdf", Manual(manual), "--overlay",
               Files().Path(std::string(manual) + " stamps.pdf"), "--", Files().Path("out.pdf")});
}

void Numbering(benchmark::State& state, const char* manual) {
  Time(state, Host(Manual(manual), kNumbering, Files().Path("out.pdf")));
}

void Script(benchmark::State& state, const char* file, const char* script) {
  const std::string path = std::string_view(file).empty()
                               ? (SourceDir() / "examples/sample.pdf").string()
                               : Files().Path(file);
  Time(state, Host(path, script, ""));
}

TIMED_ROW(PdftotextBbox, "valgrind words/reference", "valgrind");
TIMED_ROW(EveryWord, "valgrind words/every word", "valgrind");
TIMED_ROW(PdftotextBbox, "pgf words/reference", "pgf");
TIMED_ROW(EveryWord, "pgf words/every word", "pgf");
TIMED_ROW(QpdfOverlay, "valgrind numbering/reference", "valgrind");
TIMED_ROW(Numbering, "valgrind numbering/one call a page", "valgrind");
TIMED_ROW(QpdfOverlay, "pgf numbering/reference", "pgf");
TIMED_ROW(Numbering, "pgf numbering/one call a page", "pgf");

constexpr char kFirstWords[] =
    "for (var p = 0, n = 0; p < numPages; p++) n += getPageNthWord(p, 0).length; void n";
// Poppler itself, reading every page, grows as much as the first words do.
void PdftotextPages(benchmark::State& state, const char* file) {
  Time(state, {"pdftotext", "-q", "-bbox", Files().Path(file), Files().Path("out.html")});
}
TIMED_ROW(PdftotextPages, "pdftotext pages/reference", "500.pdf");
TIMED_ROW(PdftotextPages, "pdftotext pages/ten times the pages", "5000.pdf");
TIMED_ROW(Script, "first words/reference", "500.pdf", kFirstWords);
TIMED_ROW(Script, "first words/ten times the pages", "5000.pdf", kFirstWords);
// The page has no 3D annotations, but each of its links is looked at.
constexpr char kAnnotations[] = "void getAnnots3D(0)";
TIMED_ROW(Script, "page annotations/reference", "500 links.pdf", kAnnotations);
TIMED_ROW(Script, "page annotations/ten times the links", "5000 links.pdf", kAnnotations);
TIMED_ROW(Script, "making bookmarks/reference", "",
          "for (var i = 0; i < 1000; i++) bookmarkRoot.createChild('B' + i, 'app.beep()')");
TIMED_ROW(Script, "making bookmarks/ten times as many", "",
          "for (var i = 0; i < 10000; i++) bookmarkRoot.createChild('B' + i, 'app.beep()')");

TIMED_ROW(Script, "making attachments/reference", "",
          "for (var i = 0; i < 1000; i++) createDataObject('f' + i + '.txt', 'data ' + i)");
TIMED_ROW(Script, "making attachments/ten times as many", "",
          "for (var i = 0; i < 10000; i++) createDataObject('f' + i + '.txt', 'data ' + i)");

}  // namespace
