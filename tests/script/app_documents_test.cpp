// Scripts that make, open and list documents.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;

using AppDocuments = ScriptTest;

// The count of 3 at the end is the document that the run opens plus the two new ones. Both are
// saved so that their page sizes can be read from the files, apart from what the script says of
// them.
TEST_F(AppDocuments, NewDocHasOnePageOfTheSizeAskedFor) {
  Expect({{"var a = app.newDoc(); a.saveAs('" + Path("a.pdf") +
               "');"
               "var b = app.newDoc({nWidth: 100000, nHeight: 50}); b.saveAs('" +
               Path("b.pdf") +
               "');"
               "[a.numPages, b.numPages, app.activeDocs.length]",
           "1,1,3"}});
  // With no arguments the page is 612 x 792. The width of 100000 is cut to 32768, while the height
  // of 50 lies within the bounds and stays.
  EXPECT_THAT(PdfInfo(Path("a.pdf")), HasSubstr("Page size: 612 x 792 pts"));
  EXPECT_THAT(PdfInfo(Path("b.pdf")), HasSubstr("Page size: 32768 x 50 pts"));
  ExpectValidPdf(Path("b.pdf"));
  ExpectInDocument({{"app.newDoc()", Throws("NotAllowedError")}});
}

// Other documents open hidden, so that the rows go on running in the first.
TEST_F(AppDocuments, OpenDocFindsFilesBesideTheBaseAndOpensEachOnce) {
  // The page counts 2, 3 and 4 tell the three files apart in the rows below, and of the two
  // written here open.pdf alone sets `disclosed`.
  PdfBuilder(2).Write(Path("other.pdf"));
  PdfBuilder(3).Script("init", "disclosed = true").Write(Path("open.pdf"));
  // The name "last" leads to page index 3, the fourth and last, so that one `cDest` is found and
  // "nowhere" is not.
  Open(PdfBuilder(4).Names("/Dests << /Names [(last)[" + PdfBuilder::PageReference(3) +
                           " /Fit]] >>"));
  // The rows share one run: `open` and `other` from the first serve the later ones. The final
  // count of 2 is this document and other.pdf, since opening a file again gives the same object
  // and a failed call adds none.
  Expect({
      {"function open(path, more) {"
       "  return app.openDoc(Object.assign({cPath: path, oDoc: this, bHidden: true}, more)) }"
       "var other = open('other.pdf'); other.numPages",
       "2"},
      {"[open('other.pdf') === other, open('./sub/../other.pdf') === other]", "true,true"},
      {"open('missing.pdf')", Throws("NotAllowedError")},
      {"open('document.pdf') === this", "true"},
      {"open('document.pdf', {cDest: 'last'}) === this", "true"},
      {"open('document.pdf', {cDest: 'nowhere'})", Throws("NotAllowedError")},
      {"open('other.pdf', {cFS: 'NoSuchFS'}).numPages", "2"},
      {"open('other.pdf', {oDoc: {}})", Throws("GeneralError")},
      {"app.activeDocs.length", "2"},
  });
  // A document sees what it opens only if that has disclosed itself.
  ExpectInDocument(
      {{"typeof app.openDoc({cPath: 'other.pdf', oDoc: this, bHidden: true})", "undefined"},
       {"app.openDoc({cPath: 'open.pdf', oDoc: this, bHidden: true}).numPages", "3"},
       {"app.activeDocs.map(d => d.numPages).join()", "3"}});
}

TEST_F(AppDocuments, OnlyTheConsoleOpensAFileThatIsNotNamedAsPdf) {
  PdfBuilder(2).Write(Path("named.dat"));
  const std::string open = "app.openDoc({cPath: 'named.dat', oDoc: this, bHidden: true})";
  ExpectInDocument({{open, Throws("NotAllowedError")}});
  Expect({{open + ".numPages", "2"}});
}

// The run starts on page 0 and visits 3, then 1. Going back gives 3, then 0, where one more step
// back changes nothing; going forward gives 3, then 1, where the surplus step is ignored likewise.
TEST_F(AppDocuments, HistoryTurnsBackAndForthInTheWindow) {
  Expect({{"this.pageNum = 3; this.pageNum = 1; app.goBack(); pageNum", "3"},
          {"app.goBack(); app.goBack(); pageNum", "0"},
          {"app.goForward(); pageNum", "3"},
          {"app.goForward(); app.goForward(); pageNum", "1"}});
  ExpectInFile("", {{"app.goBack(); app.goForward()", "undefined"}});
}

}  // namespace
