// Scripts that a script stores in its document, and the triggers that run them.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Tests here work in two runs: Expect stores scripts and saves, then RunSaved opens the result
// afresh and returns its output, so what is seen comes from the file and not from the first run.
class DocScripts : public ScriptTest {
 protected:
  std::string Saved() const { return Path("out.pdf"); }
  // What tezra-host prints for the saved file and these arguments.
  std::string RunSaved(Arguments arguments = {}) const {
    // The document's path goes ahead of the options. The arguments are taken by value, so the
    // caller's list stays as it was.
    arguments.insert(arguments.begin(), Saved());
    const ProcessResult run = Run(arguments);
    // A fatal check cannot be used in a function that returns a value, so a failed run is reported
    // and its output is still handed back.
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  }
};

TEST_F(DocScripts, StoredScriptsRunAtTheirMomentsAfterReopening) {
  // The false keeps the script from running when it is added, so "open 5" can only come from
  // opening the saved file.
  Expect({{"addScript('greet', 'console.println(\"open \" + numPages)', false)", "undefined"},
          {"setAction('WillSave', 'console.println(\"will save\")')", "undefined"},
          {"setAction('DidSave', 'console.println(\"did save \" + event.name)')", "undefined"},
          {"setAction('WillClose', 'console.println(\"close\")')", "undefined"},
          {"setPageAction(1, 'Close', 'console.println(\"left page 1\")')", "undefined"}},
         {"-o", Saved()});
  ExpectValidPdf(Saved());
  // The output fixes the order: open, before saving, after saving, close. The script for leaving
  // page 1 prints nothing, because that page is not shown in this run.
  EXPECT_EQ(RunSaved({"-o", Path("again.pdf")}), "open 5\nwill save\ndid save Did Save\nclose\n");
}

TEST_F(DocScripts, PageScriptsRunWhenThePageIsShownAndLeft) {
  Expect({{"setPageAction(2, 'Open', 'console.println(\"shown \" + event.type + \"/\" + "
           "event.name)'); setPageAction(2, 'Close', 'console.println(\"left\")')",
           "undefined"}},
         {"-o", Saved()});
  // Page scripts run during the assignment to pageNum, so "shown" and "left" come before the value
  // that each input prints.
  EXPECT_EQ(RunSaved({"-e", "this.pageNum = 2; pageNum", "-e", "this.pageNum = 0; pageNum"}),
            "shown Page/Open\n2\nleft\n0\n");
  ExpectInFile(Saved(), {{"this.pageNum = 9", Throws("RaiseError")}});
  ExpectInFile(Saved(), {{"extractPages(0).pageNum", "0"}});
}

TEST_F(DocScripts, AScriptOfATriggerIsReplacedInPlace) {
  PdfBuilder pdf;
  // The trigger starts with a chain: a named action, followed by a script under /Next.
  const std::string next = pdf.AddObject(JavaScriptAction("console.println('second')"));
  Open(pdf.Catalog("/AA << /WS << /S /Named /N /NextPage /Next " + next + " >> >>"));
  // The new script takes the place of the chain's first action, and the second call replaces it
  // once more. What follows under /Next is kept, so "second" is still in the file although it does
  // not run.
  Expect({{"setAction('WillSave', 'console.println(\"first\")')", "undefined"},
          {"setAction('WillSave', 'console.println(\"first, again\")')", "undefined"}},
         {"-o", Saved()});
  const ProcessResult json = RunProgram({"qpdf", "--json", "--json-key=qpdf", Saved()});
  EXPECT_THAT(json.out, Not(HasSubstr("NextPage")));
  EXPECT_THAT(json.out, HasSubstr("second"));
  // Only the first action of a trigger runs.
  EXPECT_EQ(RunSaved({"-e", "saveAs(path)"}), "first, again\n");
}

TEST_F(DocScripts, AddedScriptsRunAtOnceUnlessTold) {
  // Adding under a name already in use replaces the script, and the false keeps the new one from
  // running, so runs stays 1. The next script adds 100. Removing a name that does not exist raises
  // nothing.
  Expect({{"addScript('0', 'var runs = 0'); addScript('count', 'runs++'); runs", "1"},
          {"addScript('count', 'runs += 10', false); runs", "1"},
          {"addScript('zähler', 'runs += 100'); runs", "101"},
          {"addScript('broken', 'syntax error(')", Throws("GeneralError")},
          {"removeScript('broken'); removeScript('none')", "undefined"}},
         {"-o", Saved()});
  // On opening, the scripts run from the start: 0, then 10, then 100. Had the first version of
  // "count" been kept, the sum would be 101. The name "0" sorts first, so the variable is set
  // before the others add to it.
  EXPECT_EQ(RunSaved({"-e", "runs"}), "110\n");
  // A name is written in PDFDocEncoding, as other readers look for it, where that holds it.
  const ProcessResult tree =
      RunProgram({"qpdf", "--qdf", "--object-streams=disable", Saved(), "-"});
  // The byte E4 is the ä of PDFDocEncoding. The escape ends before the h, which is no hexadecimal
  // digit.
  EXPECT_THAT(tree.out, HasSubstr("(z\xE4hler)"));
  ExpectInFile(Saved(),
               {{"removeScript('zähler'); removeScript('count'); removeScript('0')", "undefined"}},
               {"-o", Path("bare.pdf")});
  // typeof gives "undefined" for a name that was never declared, where reading the variable itself
  // would throw.
  EXPECT_EQ(Run({Path("bare.pdf"), "-e", "typeof runs"}).out, "undefined\n");
}

// A script is stored whole, even with a zero unit in one of its strings.
TEST_F(DocScripts, ScriptsKeepEveryUnit) {
  // The outer string already turns the escape into a real zero unit, so the stored source contains
  // one. Cut off there, it would end inside a string and not compile. Kept whole, it gives the
  // length 3.
  Expect({{"addScript('z', \"var opened = 'a\\u0000b'.length\"); "
           "setAction('WillSave', \"console.println('c\\u0000d'.length)\"); opened",
           "3"}},
         {"-o", Saved()});
  EXPECT_EQ(RunSaved({"-e", "opened"}), "3\n");
}

TEST_F(DocScripts, Refusals) {
  // Names of triggers must match in case, and Open belongs to pages, not to the document. An
  // unknown trigger is a RangeError for the document and a GeneralError for a page.
  Expect({{"setAction('willsave', 'x')", Throws("RangeError")},
          {"setAction('Open', 'x')", Throws("RangeError")},
          {"setPageAction(0, 'Exit', 'x')", Throws("GeneralError")},
          {"setPageAction(5, 'Open', 'x')", Throws("GeneralError")},
          {"setAction('WillSave')", Throws("MissingArgError", "cScript")},
          {"addScript()", Throws("MissingArgError", "cName")}});
  Open(PdfBuilder().Encrypt("", "owner", {"--modify=none"}));
  Expect({{"setAction('WillSave', 'x')", Throws("NotAllowedError")},
          {"addScript('x', 'x')", Throws("NotAllowedError")}});
}

TEST_F(DocScripts, WillSaveRunsOnceWhenItSavesItself) {
  Open(PdfBuilder().Catalog("/AA << /WS " +
                            JavaScriptAction("console.println('saving'); saveAs(path)") + " >>"));
  // The script of WillSave saves the document itself. If that inner save set off the trigger
  // again, it would go on without end, so "saving" must be printed exactly once.
  const ProcessResult run = Run({Document(), "-e", "saveAs(path)"});
  EXPECT_EQ(run.out, "saving\n") << run.err;
  ExpectValidPdf(Document());
}

}  // namespace
