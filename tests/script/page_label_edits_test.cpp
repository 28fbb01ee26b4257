// Page labels stay with their pages through every change of pages, as qpdf keeps them when it
// makes the same change: deleted pages take their labels along, pages from another file bring
// theirs, and an extracted file has its pages' labels.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

// Each page's label as qpdf reads it: the range's dictionary with the page's own number. qpdf
// gives a page from a file without labels no style, so that it would show no label; it is
// numbered here, as every other page without a label is.
std::string LabelsOf(const std::string& path) {
  const char* filter =
      "[.pages[].label | if . != null and (has(\"/S\") or has(\"/P\") | not) "
      "then . + {\"/S\": \"/D\"} else . end]";
  const ProcessResult json = RunProgram(
      {"sh", "-c", "qpdf --json --json-key=pages \"$0\" | jq -S -c '" + std::string(filter) + "'",
       path});
  EXPECT_EQ(json.status, 0) << json.err;
  return json.out;
}

class PageLabelEdits : public ScriptTest {
 protected:
  struct Edit {
    std::string script;              // Leaves the result in Path("ours.pdf").
    std::vector<std::string> pages;  // qpdf's --pages for the same change, with the path "D".
  };

  // Makes each change to the document and with qpdf, and compares every page's label.
  void ExpectLabelsAsQpdf(const std::string& document, const std::vector<Edit>& edits) const {
    for (const Edit& edit : edits) {
      SCOPED_TRACE(edit.script);
      std::filesystem::remove(Path("ours.pdf"));
      const ProcessResult run = Run({document, "-e", edit.script, "-o", Path("edited.pdf")});
      ASSERT_EQ(run.status, 0) << run.err;
      std::vector<std::string> qpdf{"qpdf", "--empty", "--pages"};
      for (const std::string& argument : edit.pages)
        qpdf.push_back(argument == "D" ? document : argument);
      qpdf.insert(qpdf.end(), {"--", Path("theirs.pdf")});
      const ProcessResult made = RunProgram(qpdf);
      ASSERT_NE(made.status, 2) << made.err;
      const std::string ours =
          std::filesystem::exists(Path("ours.pdf")) ? Path("ours.pdf") : Path("edited.pdf");
      EXPECT_EQ(LabelsOf(ours), LabelsOf(Path("theirs.pdf")));
      ExpectValidPdf(ours);
    }
  }

  // A file of one blank page and no labels, as qpdf's stand-in for a new page.
  std::string Blank() const {
    const std::string path = Path("blank.pdf");
    PdfBuilder(1).Content(0, "").Write(path);
    return path;
  }
};

// Two pages of roman numbers, three of arabic and an appendix of letters with a prefix.
PdfBuilder Labelled() {
  return PdfBuilder(7).Catalog(
      "/PageLabels << /Nums [0 << /S /r >> 2 << /S /D >> 5 << /S /A /P (App-) /St 2 >> ] >>");
}

TEST_F(PageLabelEdits, LabelsFollowTheirPages) {
  Open(Labelled());
  Expect({{"var before = [3, 4, 5, 6].map(p => getPageLabel(p)); deletePages(1, 2); "
           "before + ' -> ' + [1, 2, 3, 4].map(p => getPageLabel(p))",
           "2,3,App-B,App-C -> 2,3,App-B,App-C"},
          {"movePage(0, 3); [0, 1, 2, 3, 4].map(p => getPageLabel(p))", "2,3,App-B,i,App-C"},
          {"newPage(1); [0, 1, 2, 3].map(p => getPageLabel(p))", "2,2,3,App-B"}});
}

TEST_F(PageLabelEdits, EachChangeKeepsTheLabelsThatQpdfKeeps) {
  const std::string document = Document();
  const std::string other = Path("manual.pdf");
  WriteFile(other,
            RunProgram({"gzip", "-dc", "/usr/share/doc/valgrind/valgrind_manual.pdf.gz"}).out);
  const std::string blank = Blank();
  Labelled().Write(Path("labelled.pdf"));
  const std::string labelled = Path("labelled.pdf");
  ExpectLabelsAsQpdf(
      labelled,
      {
          {"deletePages(1, 2)", {"D", "1,4-z"}},
          {"deletePages(0)", {"D", "2-z"}},
          {"insertPages(1, '" + other + "', 2, 5)", {"D", "1-2", other, "3-6", "D", "3-z"}},
          {"insertPages(-1, '" + document + "', 0, 1)", {document, "1-2", "D", "1-z"}},
          {"newPage(3)", {"D", "1-3", blank, "1", "D", "4-z"}},
          {"newPage()", {"D", "1-z", blank, "1"}},
          {"movePage(0, 3)", {"D", "2-4,1,5-z"}},
          {"movePage(6, -1)", {"D", "7,1-6"}},
          // Changes one after another, with nothing read between them.
          {"deletePages(5); deletePages(3); deletePages(1)", {"D", "1,3,5,7"}},
          {"deletePages(6); deletePages(2); movePage(0, 4); newPage(1)",
           {"D", "2", blank, "1", "D", "4-6,1"}},
          {"extractPages(1, 5, '" + Path("ours.pdf") + "')", {"D", "2-6"}},
      });
  ExpectLabelsAsQpdf(other, {
                                {"deletePages(0, 1)", {"D", "3-z"}},
                                {"insertPages(3, '" + labelled + "', 1, 5)",
                                 {"D", "1-4", labelled, "2-6", "D", "5-z"}},
                                {"newPage(5)", {"D", "1-5", blank, "1", "D", "6-z"}},
                                {"movePage(2, 9)", {"D", "1-2,4-10,3,11-z"}},
                                {"extractPages(7, 9, '" + Path("ours.pdf") + "')", {"D", "8-10"}},
                            });
}

TEST_F(PageLabelEdits, AnExtractedDocumentHasItsPagesLabels) {
  const std::string manual = Path("manual.pdf");
  WriteFile(manual,
            RunProgram({"gzip", "-dc", "/usr/share/doc/valgrind/valgrind_manual.pdf.gz"}).out);
  ExpectInFile(
      manual,
      {{"var a = [2, 3, 4, 5].map(p => this.getPageLabel(p)); "
        "this.deletePages(0, 1); a + ' -> ' + [0, 1, 2, 3].map(p => this.getPageLabel(p))",
        "iii,iv,1,2 -> iii,iv,1,2"},
       {"var x = this.extractPages(5, 7); [0, 1, 2].map(p => x.getPageLabel(p))", "iv,v,vi"}});
}

}  // namespace
