// Saving and closing documents from scripts.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Tests hand the text built here to Expect as a script. Nothing runs until then.
class DocSaving : public ScriptTest {
 protected:
  // A call of saveAs with a path in the test's folder and further named arguments.
  std::string SaveAs(const std::string& name, const std::string& more = {}) const {
    // When there are no further arguments the object ends in a comma, which JavaScript allows. The
    // path stands between single quotes unescaped, so the names must hold no quote or backslash.
    return "saveAs({cPath: '" + Path(name) + "', " + more + "})";
  }
};

TEST_F(DocSaving, DocumentMovesToItsNewFileUnlessItIsACopy) {
  // The copy has to come first, because saving without bCopy changes the document's name. The
  // second name also shows that an extension in capitals and a letter outside ASCII are accepted.
  Expect({{SaveAs("copy.pdf", "bCopy: true") + "; documentFileName", "document.pdf"},
          {SaveAs("Menü.PDF") + "; documentFileName", "Menü.PDF"}});
  for (const char* name : {"copy.pdf", "Menü.PDF"}) {
    ExpectValidPdf(Path(name));
    EXPECT_EQ(PdfText(Path(name)), PdfText(Path("document.pdf")));
  }
}

TEST_F(DocSaving, RealFileIsSavedOntoItself) {
  const std::string original = "/usr/share/doc/libtasn1-doc/libtasn1.pdf";
  const std::string path = Path("manual.pdf");
  WriteFile(path, ReadFile(original));
  // The second save has to read from the file that the first one has just replaced. The filesize
  // it leaves must be that of the new file, which is why it is compared with the size on disk.
  const ProcessResult run = Run({path, "-e", "saveAs(path); saveAs(path); filesize"});
  EXPECT_EQ(run.out, std::to_string(fs::file_size(path)) + '\n') << run.err;
  // Without this the other checks would also pass if nothing had been written at all.
  EXPECT_NE(ReadFile(path), ReadFile(original));
  ExpectValidPdf(path);
  EXPECT_EQ(PdfText(path), PdfText(original));
}

TEST_F(DocSaving, EncryptedFileStaysEncryptedAndIsNotConvertedAgainstItsRights) {
  Open(PdfBuilder().Encrypt("user", "owner", {"--extract=n"}));
  // The answer "user" is the password that opens the document. The copy keeps its encryption and
  // opens with the same password. The JSON form would give out content that the rights withhold,
  // so it is refused and no file is made.
  Expect({{SaveAs("out.pdf"), "undefined"},
          {SaveAs("out.json", "cConvID: 'tezra.json'"), Throws("RaiseError", "does not allow")}},
         {"--answer", "user"});
  ExpectValidPdf(Path("out.pdf"), "user");
  EXPECT_THAT(PdfInfo(Path("out.pdf"), "user"), HasSubstr("Encrypted: yes"));
  EXPECT_EQ(PdfText(Path("out.pdf"), "user"), PdfText(Path("document.pdf"), "user"));
  EXPECT_FALSE(fs::exists(Path("out.json")));
}

TEST_F(DocSaving, ConversionHoldsTheWholeDocument) {
  // A conversion leaves the document with its name, unlike a plain save under a new one.
  Expect({{SaveAs("out.json", "cConvID: 'tezra.json'") + "; documentFileName", "document.pdf"}});
  // qpdf builds a PDF from the JSON again, so anything missing from the conversion that the pages'
  // text needs would show in the comparison.
  ASSERT_EQ(RunProgram({"qpdf", "--json-input", Path("out.json"), Path("back.pdf")}).status, 0);
  EXPECT_EQ(PdfText(Path("back.pdf")), PdfText(Path("document.pdf")));
}

TEST_F(DocSaving, RefusalsWriteNothing) {
  const Outcome badPath = Throws("UnsupportedValueError", "Parameter cPath.");
  // The rows cover a missing path, unfit names, an unknown conversion, one that does not go with
  // the extension, and a folder that is not there. The last row checks that none of these failed
  // saves renamed the document.
  Expect({{"saveAs()", Throws("MissingArgError", "cPath")},
          {"saveAs('')", badPath},
          {SaveAs("out.txt"), badPath},
          {SaveAs("out;.pdf", "cFS: 'UnicodeFileSys'"), badPath},
          {SaveAs("out.pdf", "cConvID: 'none'"), Throws("UnsupportedValueError", "cConvID")},
          {SaveAs("out.pdf", "cConvID: 'tezra.json'"), Throws("NotAllowedError")},
          {SaveAs("nowhere/out.pdf"), Throws("RaiseError", "nowhere/out.pdf")},
          {"documentFileName", "document.pdf"}});
  // For a script inside the document the right is checked before the arguments: even saveAs()
  // without a path gives NotAllowedError, where the console got MissingArgError.
  ExpectInDocument(
      {{SaveAs("out.pdf"), Throws("NotAllowedError")}, {"saveAs()", Throws("NotAllowedError")}});
  for (const char* name : {"out.pdf", "out.txt", "out;.pdf"}) EXPECT_FALSE(fs::exists(Path(name)));
}

TEST_F(DocSaving, AsksBeforeOverwriting) {
  const std::pair<std::string, std::string> kRoutes[] = {{"out.pdf", ""},
                                                         {"out.json", "tezra.json"}};
  for (const auto& [name, conversion] : kRoutes) {
    const std::string save =
        SaveAs(name, "bPromptToOverwrite: true, cConvID: '" + conversion + "'");
    // No file is there yet, so the save goes through and the error stream stays empty, with no
    // question on it.
    EXPECT_EQ(Expect({{save, "undefined"}}).err, "");

    // Known content makes it plain whether the file was touched: it must survive the declined save
    // and be gone after the one answered with Yes.
    WriteFile(Path(name), "precious");
    const Outcome declined =
        Throws("NotAllowedError", "The user declined to replace the file " + Path(name));
    EXPECT_THAT(Expect({{save, declined}}).err, HasSubstr(Path(name)));
    EXPECT_EQ(ReadFile(Path(name)), "precious");
    Expect({{save, "undefined"}}, {"--answer", "Yes"});
    EXPECT_NE(ReadFile(Path(name)), "precious");
  }
}

using DocClosing = ScriptTest;

TEST_F(DocClosing, ClosedDocumentIsDead) {
  const Outcome dead = Throws("DeadObjectError");
  // The document closes while saveAs is still turning its argument into a string, so saveAs has to
  // look again after the conversion. The later rows all find it closed. bringToFront fails with
  // another error, and closed, certified, disclosed and app.doc can still be read.
  Expect({{"saveAs({cPath: {toString: () => (closeDoc(), 'x.pdf')}})", dead},
          {"numPages", dead},
          {"this.baseURL = 'x'", dead},
          {"closeDoc()", dead},
          {"bringToFront()", Throws("GeneralError")},
          {"this.disclosed = true; [closed, certified, disclosed, app.doc === this]",
           "true,false,true,true"}});
}

TEST_F(DocClosing, ChangesAreSavedOnlyWhenTheUserAgrees) {
  // Changes the base address, closes, and looks for the address in the bytes of the file. The
  // answer is Yes each time, so a change that is not kept shows that closeDoc(true) closes without
  // saving, whatever the user would say.
  const auto keepsChange = [&](const std::string& close) {
    Expect({{"this.baseURL = 'http://new.test/';" + close + "; closed", "true"}},
           {"--answer", "Yes"});
    return ReadFile(Path("document.pdf")).find("new.test") != std::string::npos;
  };
  EXPECT_TRUE(keepsChange("closeDoc()"));
  EXPECT_FALSE(keepsChange("closeDoc(true)"));
  EXPECT_FALSE(keepsChange("closeDoc(true, true)"));
}

TEST_F(DocClosing, DocumentCannotCloseItselfWhileItOpens) {
  // The refused call leaves the document open, as the page count after it shows.
  ExpectInDocument({{"closeDoc(true)", Throws("NotSupportedError")}, {"numPages", "5"}});
}

TEST_F(DocClosing, BringToFrontChoosesTheDocumentOfLaterInput) {
  PdfBuilder(2).Write(Path("front.pdf"));
  // The user script makes a variable that both documents' scripts can reach. The init script puts
  // its own document there, and front.pdf has no such script, so known[0] is the document of five
  // pages.
  AddUserScript("known.js", "var known = []");
  Open(PdfBuilder().Script("init", "known.push(this)"));
  // The first input still ends in front.pdf with its 2 pages, although it has called bringToFront.
  // The change counts from the next input on, which answers 5.
  const ProcessResult run = Run(
      {Document(), Path("front.pdf"), "-e", "known[0].bringToFront(); numPages", "-e", "numPages"});
  EXPECT_EQ(run.out, "2\n5\n") << run.err;
}

}  // namespace
