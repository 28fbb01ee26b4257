// Pages copied out of a document, into one or in place of its pages keep what makes their links
// work: each link that led to a copied page leads to its copy, named destinations come along under
// names that lead nowhere else, and a link that would lead into the wrong document is removed.
#include <gmock/gmock.h>

#include <filesystem>
#include <sstream>

#include "support/links.h"
#include "support/script_test.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// The links that lead to a page.
std::vector<std::string> Resolving(std::vector<std::string> links) {
  std::erase_if(links, [](const std::string& link) { return link.ends_with("-> none"); });
  return links;
}

// The pages' texts as pdftotext reads them.
std::vector<std::string> PageTexts(const std::string& path) {
  std::vector<std::string> pages(1);
  for (const char c : PdfText(path)) {
    if (c == '\f') {
      pages.emplace_back();
    } else {
      pages.back() += c;
    }
  }
  pages.pop_back();
  for (std::string& page : pages) page.erase(page.find_last_not_of('\n') + 1);
  return pages;
}

// pdfinfo's lines of the document information that a copy of pages keeps.
std::string InformationOf(const std::string& path) {
  std::string kept;
  std::istringstream lines(PdfInfo(path));
  for (std::string line; std::getline(lines, line);) {
    for (const char* key :
         {"Title:", "Subject:", "Keywords:", "Author:", "Creator:", "Producer:", "CreationDate:"}) {
      if (line.starts_with(key)) kept += line + '\n';
    }
  }
  return kept;
}

std::string NamedDestinationsOf(const std::string& path) {
  return RunProgram({"pdfinfo", "-dests", path}).out;
}

// The line that tells how many links were removed.
std::string Removed(size_t count) {
  return "tezra-host: warning: " + std::to_string(count) +
         " links lead to pages that were not copied; the copies are left without them.\n";
}

class PageCopies : public ScriptTest {
 protected:
  // A copy of the file in the test's folder, unpacked where it came compressed.
  std::string Unpacked(const std::string& file, const std::string& name) const {
    const std::string path = Path(name);
    if (file.ends_with(".gz")) {
      const ProcessResult unpacked = RunProgram({"gzip", "-dc", file});
      EXPECT_EQ(unpacked.status, 0) << unpacked.err;
      WriteFile(path, unpacked.out);
    } else {
      WriteFile(path, ReadFile(file));
    }
    return path;
  }
};

// The links of a saved file that lead nowhere: no destination and no action.
std::string LinksWithoutTarget(const std::string& path) {
  return RunProgram({"sh", "-c",
                     "qpdf --json \"$0\" | jq -c '[.qpdf[1][] | .value? | .. | objects | "
                     "select(.[\"/Subtype\"] == \"/Link\") | select(has(\"/A\") or has(\"/Dest\") "
                     "| not)] | length'",
                     path})
      .out;
}

// A range of a manual's pages, counted from 1.
struct Chapter {
  const char* name;
  const char* manual;
  int first;
  int last;
};

// So that the tests' list shows the chapter, not its bytes.
void PrintTo(const Chapter& chapter, std::ostream* out) {
  *out << chapter.name << " pages " << chapter.first << "-" << chapter.last;
}

class ExtractedChapters : public PageCopies, public testing::WithParamInterface<Chapter> {};

TEST_P(ExtractedChapters, KeepTheLinksNamesAndInformationThatQpdfKeeps) {
  const Chapter& chapter = GetParam();
  const std::string manual = Unpacked(chapter.manual, "manual.pdf");
  const std::string range = std::to_string(chapter.first) + "-" + std::to_string(chapter.last);
  const std::string byQpdf = Path("qpdf.pdf");
  ASSERT_EQ(RunProgram({"qpdf", manual, "--pages", ".", range, "--", byQpdf}).status, 0);

  const std::string part = Path("part.pdf");
  const ProcessResult run =
      Run({manual, "-e",
           "extractPages({nStart: " + std::to_string(chapter.first - 1) +
               ", nEnd: " + std::to_string(chapter.last - 1) + ", cPath: '" + part + "'})"});
  EXPECT_EQ(run.status, 0);
  ExpectValidPdf(part);

  // qpdf keeps every link, also those that lead to pages left behind and so to none.
  const std::vector<std::string> links = LinksOf(part);
  const std::vector<std::string> kept = LinksOf(byQpdf);
  EXPECT_EQ(links, Resolving(kept));
  EXPECT_EQ(run.err, Removed(kept.size() - links.size()));
  EXPECT_EQ(LinksWithoutTarget(part), "0\n");
  // Each leads to the page it led to, which reads as it did.
  EXPECT_EQ(PageTexts(part), PageTexts(byQpdf));
  EXPECT_EQ(NamedDestinationsOf(part), NamedDestinationsOf(byQpdf));
  EXPECT_EQ(InformationOf(part), InformationOf(manual));
}

INSTANTIATE_TEST_SUITE_P(
    Debian, ExtractedChapters,
    testing::Values(Chapter{"valgrind", "/usr/share/doc/valgrind/valgrind_manual.pdf.gz", 8, 189},
                    Chapter{"pgf",
                            "/usr/share/doc/texlive-doc/generic/pgf/"
                            "pgfmanual.pdf",
                            101, 200}),
    [](const auto& chapter) { return std::string(chapter.param.name); });

// Two manuals of one typesetting program name their places alike ("section.0.1"), but the links of
// the one appended lead to its own pages only.
TEST_F(PageCopies, AppendedManualLinksToItself) {
  const std::string kFolder = "/usr/share/doc/texlive-doc/latex/pdfmanagement-testphase/";
  const std::string first = Unpacked(kFolder + "hyperref-generic.pdf", "first.pdf");
  const std::string second = Unpacked(kFolder + "ltdocinit.pdf", "second.pdf");
  const std::string joined = Path("joined.pdf");
  const ProcessResult run =
      Run({first, "-e", "insertPages({nPage: numPages - 1, cPath: '" + second + "', nEnd: 5})",
           "-o", joined});
  EXPECT_EQ(run.status, 0) << run.err;
  ExpectValidPdf(joined);

  const int pages = PageTexts(first).size();
  std::vector<std::string> expected = LinksOf(first);
  for (const std::string& link : LinksAmong(LinksOf(second), 1, 6)) {
    const int page = std::stoi(link), target = std::stoi(link.substr(link.find("> ") + 2));
    expected.push_back(std::to_string(page + pages) + " -> " + std::to_string(target + pages));
  }
  EXPECT_EQ(LinksOf(joined), expected);
  EXPECT_NE(NamedDestinationsOf(joined).find("\"section.0.1-2\""), std::string::npos);
}

// Pages put in place of the same pages of the same file link among themselves as before.
TEST_F(PageCopies, ReplacedPagesLinkToTheirCopies) {
  const std::string manual =
      Unpacked("/usr/share/doc/valgrind/valgrind_manual.pdf.gz", "manual.pdf");
  const std::string replaced = Path("replaced.pdf");
  const ProcessResult run =
      Run({manual, "-e", "replacePages({nPage: 2, cPath: '" + manual + "', nStart: 2, nEnd: 6})",
           "-o", replaced});
  EXPECT_EQ(run.status, 0);
  ExpectValidPdf(replaced);

  // Those that led beyond pages 3 to 7 would lead into the other document, and are gone.
  const std::vector<std::string> all = LinksOf(manual);
  std::vector<std::string> expected;
  for (const std::string& link : all) {
    const int page = std::stoi(link), target = std::stoi(link.substr(link.find("> ") + 2));
    if (page < 3 || page > 7 || (target >= 3 && target <= 7)) expected.push_back(link);
  }
  EXPECT_EQ(LinksOf(replaced), expected);
  EXPECT_EQ(run.err, Removed(all.size() - expected.size()));
  EXPECT_EQ(PageTexts(replaced), PageTexts(manual));
}

// Named destinations come along from the tree and from the older dictionary alike, under a new
// name where the document has the name already; links to pages left behind are removed.
TEST_F(PageCopies, NamesComeAlongAndLinksLeadNowhereElse) {
  PdfBuilder source(4);
  source.Names("/Dests << /Names [(intro) [" + PdfBuilder::PageReference(0) + " /Fit] (later) [" +
               PdfBuilder::PageReference(3) + " /Fit]] >>");
  source.Catalog("/Dests << /back [" + PdfBuilder::PageReference(1) + " /Fit] >>");
  source.Text(1, "Source 2");
  source.Page(
      1,
      "/Annots [<< /Subtype /Link /Rect [0 0 9 9] /Dest (intro) >>"
      " << /Subtype /Link /Rect [0 0 9 9] /Dest /back >>"
      " << /Subtype /Link /Rect [0 0 9 9] /A << /S /GoTo /D [" +
          PdfBuilder::PageReference(0) +
          " /XYZ 0 0 0] >> >>"
          " << /Subtype /Link /Rect [0 0 9 9] /Dest (later) >>"
          " << /Subtype /Link /Rect [0 0 9 9] /A << /S /GoTo /D [" +
          PdfBuilder::PageReference(2) +
          " /Fit] >> >>"
          " << /Subtype /Link /Rect [0 0 9 9] /A << /S /URI /URI (https://example.org/) >> >>]");
  source.Text(0, "Source 1");
  source.Write(Path("source.pdf"));

  PdfBuilder pdf(3);
  pdf.Names("/Dests << /Names [(intro) [" + PdfBuilder::PageReference(2) + " /Fit]] >>");
  pdf.Catalog("/Dests << /back [" + PdfBuilder::PageReference(0) + " /Fit] >>");
  Open(pdf);
  const std::string saved = Path("out.pdf");
  const ProcessResult run =
      Expect({{"insertPages(0, 'source.pdf', 0, 1); numPages", "5"}}, {"-o", saved});
  ExpectValidPdf(saved);
  EXPECT_EQ(run.err, Removed(2));
  EXPECT_EQ(LinksOf(saved), (std::vector<std::string>{"3 -> 2", "3 -> 3", "3 -> 2"}));
  EXPECT_EQ(PageTexts(saved),
            (std::vector<std::string>{"Page 1", "Source 1", "Source 2", "Page 2", "Page 3"}));
  const std::string names = NamedDestinationsOf(saved);
  EXPECT_THAT(names, HasSubstr("\"intro-2\""));
  EXPECT_THAT(names, Not(HasSubstr("\"later\"")));
  const std::string objects =
      RunProgram({"qpdf", "--qdf", "--object-streams=disable", saved, "-"}).out;
  EXPECT_THAT(objects, HasSubstr("/URI (https://example.org/)"));
  EXPECT_THAT(objects, HasSubstr("/back-2"));
}

// A link that led to a page left behind goes and is counted; one that led nowhere already, to a
// name that the source lacks, an object that is no page or nothing at all, goes untold.
TEST_F(PageCopies, LinksThatLeadNowhereAreRemovedAndOnlyTheDroppedAreCounted) {
  PdfBuilder source(4);
  const std::string notAPage = source.AddObject("<< /Type /Font >>");
  source.Page(0, "/Annots [<< /Subtype /Link /Rect [0 0 9 9] /Dest [" +
                     PdfBuilder::PageReference(1) +
                     " /Fit] >>"
                     " << /Subtype /Link /Rect [0 0 9 9] /Dest [" +
                     PdfBuilder::PageReference(3) +
                     " /Fit] >>"
                     " << /Subtype /Link /Rect [0 0 9 9] /A << /S /GoTo /D [" +
                     PdfBuilder::PageReference(2) +
                     " /Fit] >> >>"
                     " << /Subtype /Link /Rect [0 0 9 9] /Dest (missing) >>"
                     " << /Subtype /Link /Rect [0 0 9 9] /Dest [" +
                     notAPage +
                     " /Fit] >>"
                     " << /Subtype /Link /Rect [0 0 9 9] >>"
                     " << /Subtype /Link /Rect [0 0 9 9] /A << /S /URI /URI (https://example.org/) "
                     ">> >>]");
  Open(source);
  const std::string part = Path("part.pdf");
  const ProcessResult run = Expect({{"extractPages(0, 1, '" + part + "')", "null"}});
  ExpectValidPdf(part);
  EXPECT_EQ(run.err, Removed(2));
  EXPECT_EQ(LinksWithoutTarget(part), "0\n");
  EXPECT_EQ(LinksOf(part), (std::vector<std::string>{"1 -> 2"}));
  EXPECT_THAT(RunProgram({"qpdf", "--qdf", "--object-streams=disable", part, "-"}).out,
              HasSubstr("/URI (https://example.org/)"));

  // Every page copied: none is dropped, and nothing is told.
  const ProcessResult all = Expect({{"extractPages({cPath: '" + Path("all.pdf") + "'})", "null"}});
  EXPECT_EQ(all.err, "");
  EXPECT_EQ(LinksWithoutTarget(Path("all.pdf")), "0\n");
}

}  // namespace
