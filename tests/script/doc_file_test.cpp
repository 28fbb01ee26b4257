// What a document tells about its file and its state.
#include "support/script_test.h"

namespace {

using DocFile = ScriptTest;

TEST_F(DocFile, DescribesItsFile) {
  const std::string path = Path("Menü 1.pdf");
  PdfBuilder(3).Write(path);
  // Assigning 9 to numPages raises nothing and changes nothing, so the three pages built above are
  // still counted.
  ExpectInFile(
      path,
      {{"path", path},
       {"documentFileName", "Menü 1.pdf"},
       {"URL", "file://" + path},
       {"filesize", std::to_string(ReadFile(path).size())},
       {"this.numPages = 9; numPages", "3"},
       {"[securityHandler === null, certified, requiresFullSave]", "true,false,false"},
       {"[hidden, external, closed, isModal, isInCollection]", "false,false,false,false,false"},
       {"app.doc === this", "true"}});
}

// delete answers true and leaves no own property, yet 'in' still finds the name and the last row
// still reads 5 pages. The catch accepts a throwing assignment as well as an ignored one; only the
// value afterwards counts.
TEST_F(DocFile, AMemberWithOnlyAGetterCanBeDeletedButNotReplaced) {
  Expect({{"[delete this.numPages, this.hasOwnProperty('numPages'), 'numPages' in this].join()",
           "true,false,false"},
          {"[delete this.filesize, 'filesize' in this, typeof filesize]", "true,false,undefined"},
          {"try { this.numPages = 9 } catch (e) {} numPages", "5"}});
}

TEST_F(DocFile, DescribesItsIdentityAndProtection) {
  Open(PdfBuilder().Catalog("/Perms << /DocMDP << /Type /Sig >> >>").Encrypt("", "owner"));
  // saveAs keeps the first half of the ID and renews the second, hence true,false; the template
  // literals compare the halves as strings.
  Expect({{"[securityHandler, certified]", "Standard,true"},
          {"docID.map(id => /^[0-9A-F]{32}$/.test(id))", "true,true"},
          {"var old = docID; saveAs(path); docID.map((id, i) => `${id}` == `${old[i]}`)",
           "true,false"}});
}

TEST_F(DocFile, BaseUrlIsReadInEitherEncodingAndSaved) {
  Open(PdfBuilder().Catalog("/URI << /Base " + PdfString("http://a.test/Ω/") + " >>"));
  // Once the base is emptied, URL falls back to the file's own address.
  Expect({{"[baseURL, URL]", "http://a.test/Ω/,http://a.test/Ω/"},
          {"this.baseURL = ''; [baseURL, URL == 'file://' + path]", ",true"}});

  Open(PdfBuilder().Catalog("/URI (no dictionary)"));
  Expect({{"baseURL", ""}, {"this.baseURL = 'http://b.test/é/'; baseURL", "http://b.test/é/"}},
         {"-o", Path("out.pdf")});
  ExpectValidPdf(Path("out.pdf"));
  // In the file é is percent-encoded as its UTF-8 bytes C3 A9, while the script reads the letter
  // back.
  EXPECT_NE(ReadFile(Path("out.pdf")).find("/Base (http://b.test/%C3%A9/)"), std::string::npos);
}

TEST_F(DocFile, BaseUrlNeedsThePermissionToModify) {
  Open(PdfBuilder().Encrypt("", "owner", {"--modify=none"}));
  Expect({{"this.baseURL = 'http://a.test/'", Throws("NotAllowedError")}, {"baseURL", ""}});
}

TEST_F(DocFile, DisclosedIsSetWhileOpeningOrByTheUser) {
  // The init script runs during opening, so atFirst holds the value from before its own
  // assignment.
  Open(PdfBuilder().Script("init", "var atFirst = disclosed; disclosed = true"));
  Expect({{"[atFirst, disclosed]", "false,true"}, {"this.disclosed = 0; disclosed", "false"}});
}

}  // namespace
