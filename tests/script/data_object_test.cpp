// Files embedded in documents, as scripts make, read and export them and as other programs find
// them saved.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

class DataObjects : public ScriptTest {
 protected:
  // What pdfdetach finds in the file, by the file names that it gives the attachments.
  std::map<std::string, std::string> Detached(const std::string& path) const {
    const std::string folder = Path("detached");
    fs::create_directories(folder);
    const ProcessResult run = RunProgram({"pdfdetach", "-saveall", "-o", folder, path});
    EXPECT_EQ(run.status, 0) << run.err;
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
      files[entry.path().filename()] = ReadFile(entry.path());
    }
    return files;
  }

  // A document that holds one attachment under a key in PDFDocEncoding, as other programs write.
  void OpenWithPlainKey() {
    PdfBuilder pdf;
    const std::string file = pdf.AddStream("old", "/Type /EmbeddedFile /Subtype /text#2Fplain");
    const std::string spec = pdf.AddObject("<< /Type /Filespec /F (../../run.sh) /EF << /F " +
                                           file + " >> /Desc (Old) >>");
    pdf.Names("/EmbeddedFiles << /Names [(plain) " + spec + "] >>");
    Open(pdf);
  }
};

TEST_F(DataObjects, MadeReplacedAndExportedKeepTheirBytes) {
  std::string binary = "PK\x03\x04";
  for (int i = 0; i < 2000; ++i) binary += static_cast<char>(i * 7);
  WriteFile(Path("data.bin"), binary);
  const auto run = Expect(
      {
          {"createDataObject('note.txt', 'first'); importDataObject('bin', '" + Path("data.bin") +
               "')",
           "true"},
          {"createDataObject({cName: 'note.txt', cValue: 'Zweite Fassung', cMIMEType: 'text/x'});"
           "dataObjects.map(d => [d.name, d.path, d.size, d.MIMEType].join(' '))",
           "bin data.bin 2004 ,note.txt note.txt 14 text/x"},
          {"exportDataObject('bin')", "null"},
          {"exportDataObject({cName: 'note.txt', nLaunch: 2})", "null"},
      },
      {"--answer", Path("exported.bin"), "-o", Path("out.pdf")});
  EXPECT_THAT(run.err, testing::ContainsRegex("Launch the file /.+/note.txt \\(recorded"));
  EXPECT_THAT(run.err, testing::HasSubstr("Save: Specify a file to extract to: "));
  EXPECT_EQ(ReadFile(Path("exported.bin")), binary);
  ExpectValidPdf(Path("out.pdf"));
  const std::map<std::string, std::string> expected = {{"data.bin", binary},
                                                       {"note.txt", "Zweite Fassung"}};
  EXPECT_EQ(Detached(Path("out.pdf")), expected);
}

// A file exported to be opened is opened from where it was saved: a PDF file in the viewer, any
// other by the system; without a name asked for, from a temporary file.
TEST_F(DataObjects, ExportedFilesAreOpenedFromWhereTheyLie) {
  PdfBuilder(2).Write(Path("other.pdf"));
  const auto run = Expect(
      {
          {"importDataObject('doc.pdf', '" + Path("other.pdf") +
               "'); createDataObject('note.txt', 'text');"
               "var docs = () => app.activeDocs.map(d => d.documentFileName + ' ' + d.numPages);"
               "docs().join()",
           "document.pdf 5"},
          {"exportDataObject({cName: 'doc.pdf', nLaunch: 1}); docs().join()",
           "document.pdf 5,saved.pdf 2"},
          {"exportDataObject({cName: 'note.txt', nLaunch: 1}); docs().length", "2"},
          {"exportDataObject({cName: 'doc.pdf', nLaunch: 2}); docs().join()",
           "document.pdf 5,saved.pdf 2,other.pdf 2"},
          {"exportDataObject({cName: 'note.txt', nLaunch: 2}); docs().length", "3"},
          {"createDataObject('data.fdf', '%FDF-1.2\\n%%EOF\\n');"
           "exportDataObject({cName: 'data.fdf', nLaunch: 2}); docs().length",
           "3"},
      },
      {"--answer", Path("saved.pdf"), "--answer", Path("saved.txt")});
  EXPECT_THAT(run.err, HasSubstr("Launch the file " + Path("saved.txt") + " (recorded"));
  EXPECT_THAT(run.err, testing::ContainsRegex("Launch the file /.+/note.txt \\(recorded"));
  EXPECT_THAT(run.err, testing::ContainsRegex("Launch the file /.+/data.fdf \\(recorded"));
  EXPECT_EQ(ReadFile(Path("saved.txt")), "text");
}

// What a document attached may be a program: the system opens it for the document's script only
// when the user agrees. A PDF file opens in the viewer, where its scripts are a document's.
TEST_F(DataObjects, ADocumentsAttachmentIsOpenedBySystemOnlyIfTheUserAgrees) {
  const std::vector<Row> rows = {
      {"createDataObject('run.sh', '#!/bin/sh'); exportDataObject({cName: 'run.sh', nLaunch: 2})",
       "null"},
      {"exportDataObject({cName: 'run.sh', nLaunch: 1})", "null"}};
  // A bare answer is for the next ordinary question: here the file dialog's.
  const auto refused = ExpectInDocument(rows, {"--answer", Path("saved.sh")});
  EXPECT_THAT(refused.err, HasSubstr("Alert: The document wants the system to open run.sh"));
  EXPECT_THAT(refused.err, Not(HasSubstr("Launch the file")));
  EXPECT_EQ(ReadFile(Path("saved.sh")), "#!/bin/sh");

  const auto agreed =
      ExpectInDocument(rows, {"--answer-for", "The document wants=Yes", "--answer",
                              Path("again.sh"), "--answer-for", "The document wants=Yes"});
  EXPECT_THAT(agreed.err, testing::ContainsRegex("Launch the file /.+/run.sh \\(recorded"));
  EXPECT_THAT(agreed.err, HasSubstr("Launch the file " + Path("again.sh") + " (recorded"));
}

TEST_F(DataObjects, DescribeTheirEntries) {
  Expect({
      {"dataObjects", "null"},
      {"createDataObject('Ünï', 'abc'); var d = getDataObject('Ünï');"
       "[d === dataObjects[0], String(d), d.description, d.modDate, d.creationDate instanceof "
       "Date]",
       R"(true,[object Data="Ünï"],,,true)"},
      {"d.description = 'Straße'; d.description", "Straße"},
      {"removeDataObject('Ünï'); [d.name, d.path, d.size, d.description, dataObjects]", "Ünï,,,,"},
      {"getDataObject('Ünï')", Throws("TypeError", "cName")},
      {"createDataObject('', 'x')", Throws("TypeError", "cName")},
      {"createDataObject('a', 'x', '')", Throws("TypeError", "cMIMEType")},
      {"createDataObject('a', 'x', 'text/plain', 'StdCF')", Throws("RaiseError")},
      {"importDataObject('a', '/nonexistent/file')", "false"},
      {"exportDataObject('a', '/tmp/x')", Throws("NotAllowedError")},
      {"embedDocAsDataObject('copy', {})", Throws("InvalidArgsError", "Invalid oDoc parameter")},
  });
}

TEST_F(DataObjects, KeyOfAnotherProgramIsFoundAndReplacedWhole) {
  OpenWithPlainKey();
  const auto run = Expect(
      {
          {"var d = getDataObject('plain'); [dataObjects.length, d.description, d.path, d.size]",
           "1,Old,../../run.sh,3"},
          {"exportDataObject('plain')", "null"},
          {"createDataObject('plain', 'new'); [dataObjects.length, d.size, d.description]", "1,3,"},
      },
      {"-o", Path("out.pdf")});
  // Only the file's own name is offered, so no folder part can steer where it goes.
  EXPECT_THAT(run.err, HasSubstr("[run.sh] -> (cancelled)"));
  EXPECT_EQ(Detached(Path("out.pdf")), (std::map<std::string, std::string>{{"plain", "new"}}));
}

// Other readers look a file up by its name in PDFDocEncoding, which is how names are written where
// it holds them; a key that another program wrote in UTF-16 is found as well.
TEST_F(DataObjects, OtherReadersFindWhatIsMadeByName) {
  PdfBuilder pdf;
  const std::string file = pdf.AddStream("old", "/Type /EmbeddedFile");
  const std::string spec = pdf.AddObject(
      "<< /Type /Filespec /F (z.txt) /UF <FEFF007A002E007400780074>"
      " /EF << /F " +
      file + " >> >>");
  pdf.Names("/EmbeddedFiles << /Names [<FEFF007A002E007400780074> " + spec + "] >>");
  Open(pdf);
  Expect({{"createDataObject('n.txt', 'kept'); createDataObject('\u00e9t\u00e9', 'summer');"
           "createDataObject('\u4e2d', 'wide'); dataObjects.map(d => d.name).join()",
           "n.txt,été,z.txt,中"},
          {"util.stringFromStream(getDataObjectContents('z.txt'))", "old"}},
         {"-o", Path("out.pdf")});
  ExpectValidPdf(Path("out.pdf"));
  EXPECT_EQ(RunProgram({"qpdf", "--show-attachment=n.txt", Path("out.pdf")}).out, "kept");
  const ProcessResult saved =
      RunProgram({"pdfdetach", "-savefile", "n.txt", "-o", Path("n.txt"), Path("out.pdf")});
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(ReadFile(Path("n.txt")), "kept");
  EXPECT_EQ(Detached(Path("out.pdf")),
            (std::map<std::string, std::string>{
                {"n.txt", "kept"}, {"été", "summer"}, {"z.txt", "old"}, {"中", "wide"}}));
}

TEST_F(DataObjects, DocumentsCanNeitherReadFilesNorChangeWhatTheyMayNot) {
  WriteFile(Path("secret.txt"), "secret");
  const auto run = ExpectInDocument(
      {{"importDataObject('x', '" + Path("secret.txt") + "')", Throws("NotAllowedError")},
       {"importDataObject('x')", "false"},
       {"dataObjects", "null"}});
  // The person asked can tell that a document's script asks.
  EXPECT_THAT(run.err, testing::HasSubstr(
                           "Open: Warning: JavaScript Window - Select a data file to import: "));
  Open(PdfBuilder().Encrypt("", "owner", {"--modify=none"}));
  Expect({{"createDataObject('a', 'x')", Throws("NotAllowedError")},
          {"removeDataObject('a')", Throws("NotAllowedError")}});
}

TEST_F(DataObjects, DataObjectsOfAClosedDocumentAreDead) {
  OpenWithPlainKey();
  Expect({{"var d = getDataObject('plain'); closeDoc(true); d.name", Throws("DeadObjectError")},
          {"d.size", Throws("DeadObjectError")}});
}

TEST_F(DataObjects, ContentsAreReadAndReplacedAsStreams) {
  Expect({
      {"createDataObject('n.txt', 'abc', 'text/x'); var d = getDataObject('n.txt');"
       "d.description = 'Kept'; getDataObjectContents('n.txt').read(99)",
       "616263"},
      {"var chunks = ['00ff', '41']; setDataObjectContents('n.txt', {read: () => chunks.shift() "
       "|| ''}); [d.size, d.MIMEType, d.description, getDataObjectContents('n.txt').read(9)]",
       "3,text/x,Kept,00ff41"},
      {"setDataObjectContents('n.txt', {read() { throw Error('broken') }})", Throws("RaiseError")},
      {"setDataObjectContents('n.txt', {read() { closeDoc(true); return '' }})",
       Throws("GeneralError")},
  });
}

// A text is kept in PDFDocEncoding where each of its characters has a byte there, and else as
// marked UTF-16; each form reads back through the character set that the reference names.
TEST_F(DataObjects, TextsReadBackInTheFormTheyAreKeptIn) {
  Expect(
      {{"createDataObject('plain.txt', 'Grüße'); createDataObject('wide.txt', 'Grüße 中'); "
        "[getDataObjectContents('plain.txt').read(2), getDataObjectContents('wide.txt').read(2)]",
        "4772,feff"},
       {"util.stringFromStream(getDataObjectContents('plain.txt'), 'US-ASCII')", "Grüße"},
       {"util.stringFromStream(getDataObjectContents('wide.txt'), 'utf-16')", "Grüße 中"}},
      {"-o", Path("out.pdf")});
  using namespace std::string_literals;
  EXPECT_EQ(Detached(Path("out.pdf")),
            (std::map<std::string, std::string>{
                {"plain.txt",
                 "Gr\xFC\xDF"
                 "e"},
                {"wide.txt", "\xFE\xFF\0G\0r\0\xFC\0\xDF\0e\0 \x4E\x2D"s}}));
}

TEST_F(DataObjects, AttachedDocumentOpensOnce) {
  const std::string other = Path("other.pdf");
  PdfBuilder(3).Write(other);
  Expect({
      {"importDataObject('doc', '" + other +
           "'); createDataObject('note.txt', 'x');"
           "var d = openDataObject('doc'); [d.numPages, d === openDataObject('doc'), d === this]",
       "3,true,false"},
      {"openDataObject('note.txt')", Throws("NotAllowedError")},
      {"openDataObject('none')", Throws("TypeError", "cName")},
  });
}

TEST_F(DataObjects, EmbedAnotherDocumentAsItIsNow) {
  const std::string other = Path("other.pdf");
  PdfBuilder().Script("keep", "baseURL = 'http://edited.test/'; global.other = this").Write(other);
  const ProcessResult run =
      Run({other, Document(), "-e", "embedDocAsDataObject('copy', global.other)", "-e",
           "openDataObject('copy').baseURL", "-o", Path("out.pdf"), "--pref",
           "JSPrefs/EnableGlobalSecurity=false"});
  EXPECT_EQ(run.out, "true\nhttp://edited.test/\n") << run.err;
  const auto files = Detached(Path("out.pdf"));
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files.begin()->first, "other.pdf");
  EXPECT_THAT(files.begin()->second, HasSubstr("edited.test"));
}

}  // namespace
