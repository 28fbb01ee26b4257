// A document's own scripts and actions, and the gate that they pass.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

using DocumentScripts = ScriptTest;

// Installed script, document script, open action and command line can all run this same line, so
// the output alone tells which of them ran.
const std::string kTell = "console.println(event.type + '/' + event.name)";

// Script b is added before a, yet only a declares seen. Run in the order added, b would push to an
// undeclared name and fail. The last script, é, assigns event.targetName and must still read its
// own name back.
TEST_F(DocumentScripts, RunOnceInTheOrderOfTheirNamesBeforeTheOpeningActions) {
  const auto note = [](const std::string& what) {
    return "seen.push('" + what +
           " ' + event.type + '/' + event.name + ' ' + (event.target == this))";
  };
  Open(PdfBuilder()
           .Script("b", note("b"))
           .Script("a", "var seen = []; " + note("a"))
           .Script("é", "event.targetName = 'x'; var names = [event.targetName, event.fileName]")
           .Catalog("/OpenAction " +
                    JavaScriptAction(note("open"), "/Next " + JavaScriptAction(note("next"))))
           .Page(0, "/AA << /O " + JavaScriptAction(note("page")) + " >>"));
  const ProcessResult result =
      Expect({{"seen",
               "a Doc/Open true,b Doc/Open true,open Doc/Open true,next Doc/Open true,"
               "page Page/Open true"},
              {"names", "é,Document-Level:é"}});
  // A script that failed would leave its message here.
  EXPECT_EQ(result.out + result.err, "");
}

TEST_F(DocumentScripts, KeepEveryCharacterInEveryStoredForm) {
  using namespace std::string_literals;
  // Four stored forms: a string with octal escapes, PdfString's output, a stream of single bytes,
  // and a UTF-16 stream with a byte order mark. Byte 0xA0, octal 240, is the euro sign in
  // PDFDocEncoding, so a and c both yield it.
  PdfBuilder pdf;
  const auto entry = [](const std::string& name, const std::string& script) {
    return "(" + name + ") << /S /JavaScript /JS " + script + " >> ";
  };
  // The s suffix keeps the whole literal of d, which a plain C string would cut at its first zero
  // byte. Its bytes 65 E5 are U+65E5, 日, and the 00 00 after them is a character of the text, not
  // its end.
  const std::string entries = entry("a", "(var a = '\\240\\000!')") +
                              entry("b", PdfString("var b = '日本😀'")) +
                              entry("c", pdf.AddStream("var c = '\xA0'")) +
                              entry("d", pdf.AddStream("\xFE\xFF\0d\0=\0'\x65\xE5\0\0\0'"s));
  Open(pdf.Names("/JavaScript << /Names [" + entries + "] >>"));
  Expect({{"JSON.stringify([a, b, c, d])", R"(["€\u0000!","日本😀","€","日\u0000"])"}});
}

TEST_F(DocumentScripts, BrokenOnesAreNamedAndStopNoOther) {
  Open(PdfBuilder()
           .Script("a", "var x = 1;\nmissing();")
           .Script("b", "var y = 1;\n\nif (")
           .Script("c", "var reached = true")
           .Page(0, "/AA << /O " + JavaScriptAction("absent()") + " >>"));
  EXPECT_THAT(
      Expect({{"reached", "true"}}).err,
      AllOf(HasSubstr("missing is not defined\n2:Document-Level:a"),
            HasSubstr("\n3:Document-Level:b"), HasSubstr("absent is not defined\n1:Page:Open")));

  // Entries a to d hold a number, a null, a dictionary without /JS and a stream that does not
  // inflate. Only e can run, and it must.
  PdfBuilder junk;
  const std::string undecodable = junk.AddStream("junk", "/Filter /FlateDecode");
  Open(junk.Names("/JavaScript << /Names [(a) 5 (b) null (c) << >> (d) << /JS " + undecodable +
                  " >> (e) " + JavaScriptAction("var reached = true") + "] >>"));
  Expect({{"reached", "true"}});
}

// The first document tries eight ways to leave something behind. The Set folds the second's eight
// typeof results into one, so a single "undefined" means that none came through. "first ran" shows
// that the first script got to its end.
TEST_F(DocumentScripts, TwoDocumentsShareNothing) {
  PdfBuilder()
      .Script("a",
              "var declared = 1; undeclared = 2; let lexical = 3; function named() {}"
              "Array.prototype.planted = Object.prototype.planted = 4; try { app.own = 5 } catch {}"
              "(function () { this.viaThis = 6 })(); Function('viaFunction = 7')();"
              "console.println('first ran')")
      .Write(Path("first.pdf"));
  Open(PdfBuilder().Script("a",
                           "var found = [typeof declared, typeof undeclared, typeof lexical,"
                           "typeof named, typeof [].planted, typeof app.own, typeof viaThis,"
                           "typeof viaFunction]"));
  const ProcessResult result =
      Run({Path("first.pdf"), Document(), "-e", "[...new Set(found)].join()"});
  EXPECT_EQ(result.out + result.err, "first ran\nundefined\n");
}

// Each planted accessor would add to ran if setting up or reading a later event touched it.
// Nothing before the bar means that none did.
TEST_F(DocumentScripts, AccessorsPlantedOnEventsNeverRun) {
  Open(PdfBuilder()
           .Script("a", R"(
    var ran = [];
    for (const holder of [Object.getPrototypeOf(event), Object.prototype]) {
      for (const name of ['fileName', 'targetName', 'target']) {
        const note = () => { ran.push(name + ' under ' + event.type) };
        try { Object.defineProperty(holder, name, {__proto__: null, get: note, set: note}) } catch {}
      }
    })")
           .Script("b", "var own = event.fileName"));
  WriteFile(Path("named.js"), "console.println(ran + '|' + own)");
  const ProcessResult result = Run({Document(), "-e", "void 0", "-s", Path("named.js")});
  EXPECT_EQ(result.out + result.err, "|Document-Level:b\n");
}

// Without the store, a page's action is reported as Page:Open, as in
// BrokenOnesAreNamedAndStopNoOther. Here both event.fileName and the error carry the label, in
// which page index 1 is Page2.
TEST_F(DocumentScripts, AnActionInTheScriptStoreGoesByItsLabel) {
  Open(PdfBuilder(2).Page(
      1, "/AA << /O " + JavaScriptAction("console.println(event.fileName); undefined.x") + " >>"));
  // Edit All fills the store, and is cancelled.
  const ProcessResult result =
      Run({Document(), "--menu", "Tezra:DocActions", "--answer", "Edit All...", "--answer",
           "Cancel", "--answer", "OK", "-e", "this.pageNum = 1"});
  EXPECT_EQ(result.out, "Page-Actions:Page2:Page Open:Action1\n1\n");
  EXPECT_THAT(result.err, HasSubstr("1:Page-Actions:Page2:Page Open:Action1"));
}

TEST_F(DocumentScripts, WithJavaScriptOffOnlyInstalledScriptsRun) {
  AddUserScript("a.js", kTell);
  Open(PdfBuilder().Script("a", kTell).Catalog("/OpenAction " + JavaScriptAction(kTell)));
  // The answer Yes is on offer, but with a document open the question is never put, so the
  // command-line script is refused and the status is 1.
  const ProcessResult result =
      Run({Document(), "--pref", "JSPrefs/EnableJS=false", "--answer", "Yes", "-e", kTell});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "App/Init\n");
  EXPECT_THAT(result.err, AllOf(HasSubstr("JavaScript is currently disabled"),
                                Not(HasSubstr("Do you want to enable"))));
}

// One answer serves two scripts: after Yes, the second runs without being asked about again.
TEST_F(DocumentScripts, WithoutADocumentTheUserMayEnableJavaScriptForGood) {
  const auto run = [&](const char* answer) {
    return Run({"--pref", "JSPrefs/EnableJS=false", "--answer", answer, "-e", "1", "-e", "2"});
  };
  const ProcessResult declined = run("No");
  EXPECT_EQ(declined.status, 1);
  EXPECT_EQ(declined.out, "");
  EXPECT_THAT(declined.err, HasSubstr("Do you want to enable JavaScripts from now on?"));
  EXPECT_EQ(run("Yes").out, "1\n2\n");
}

}  // namespace
