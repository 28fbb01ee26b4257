// `jstests`, installed in the private context as a test build would install it.
#include "plugin/scripts/test_harness.h"

#include <gtest/gtest.h>

#include "foundation/path_name.h"
#include "pdf/document.h"
#include "plugin/scripts/run_with_event.h"
#include "runtime/members.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "tezra/host/application.h"

namespace {

// Lays out a folder of test scripts with a control folder inside it. The scripts append to
// `harnessLog`, so their order and the flag that each saw can be read back afterwards.
class TestHarness : public testing::Test {
 protected:
  TestHarness() {
    QTZTestsInit(TZGetPrivateContext());
    SetCanPrint(false);
    WriteFile(tests_ / "control/configvar.js", "var harnessLog = ['configvar'];");
    WriteFile(tests_ / "control/common.js", "harnessLog.push('common');");
    // The mixed-case names show how scripts are sorted and that the extension's case is ignored;
    // notes.txt must not run.
    WriteFile(tests_ / "a.js", "harnessLog.push('a:' + jstests.canPrintTest);");
    WriteFile(tests_ / "B.JS", "harnessLog.push('B:' + jstests.canPrintTest);");
    WriteFile(tests_ / "notes.txt", "harnessLog.push('notes');");
  }
  ~TestHarness() override { host::CloseRemainingDocuments(); }

  // The script's value, or the name of what it throws.
  static std::string Eval(const std::string& script, EventKind event = kConsoleExec) {
    const TZContext context = TZGetPrivateContext();
    // The result is a temporary of this scope, so it is turned into a std::string before the scope
    // ends.
    const TempScope scope(context);
    const TZVal result = TZValCreate(context, kTemporary);
    RunScript(nullptr, FromUtf8("try { " + script + " } catch (e) { e.name + ': ' + e.message }"),
              NewEvent(context, event), {.result = result});
    return ValueAs<std::string>(result);
  }

  // The log is in the user's temporary folder, not in root_, so it outlasts the fixture.
  static std::string Log() {
    CQSPathName log;
    log.initSpecialFile(QVSpecialCategory::kUser, QVSpecialFolder::kTemp, "JSTestsLog.txt");
    return ReadFile(log.diPath());
  }

  // tests_ is built from root_, so root_ has to be declared first.
  TempFolder root_;
  std::filesystem::path tests_ = root_.path() / "JSTests";
};

TEST_F(TestHarness, RunsTheControlScriptsThenEachScriptOfTheFolder) {
  EXPECT_EQ(Eval("jstests.run('" + root_.path().string() + "')"), "undefined");
  // Capitals sort before small letters, so B.JS runs first. The flag is false for it and true for
  // a.js, the last script of the batch.
  EXPECT_EQ(Eval("harnessLog.join()"), "configvar,common,B:false,a:true");
  EXPECT_EQ(Log(), "B.JS\r\na.js\r\n");
  EXPECT_EQ(Eval("jstests.canPrintTest"), "true");

  // A script that cannot be read ends the batch.
  std::filesystem::remove(tests_ / "a.js");
  // A folder of the script's name is listed like a script but cannot be read as one, whatever
  // rights the user has.
  std::filesystem::create_directory(tests_ / "a.js");
  EXPECT_EQ(Eval("jstests.run('" + root_.path().string() + "'); harnessLog.join()"),
            "configvar,common,B:false");
  // The log starts afresh with each run and leaves out the script that could not be read. The flag
  // is false again, though the first run had left it true.
  EXPECT_EQ(Log(), "B.JS\r\n");
  EXPECT_EQ(Eval("jstests.canPrintTest"), "false");
}

TEST_F(TestHarness, OpensAndSavesDocuments) {
  const std::string path = root_ / "test.pdf";
  PdfBuilder(3).Write(path);
  EXPECT_EQ(Eval("jstests.pdfLoad('')"), "TypeError: Invalid argument type.");
  // `d` is declared with var, so it stays a global for the later calls. The base URL is a change
  // that can be looked for in the saved file.
  EXPECT_EQ(Eval("var d = jstests.pdfLoad('" + path +
                 "'); d.baseURL = 'http://saved.test/'; "
                 "d.numPages"),
            "3");
  EXPECT_EQ(Eval("jstests.pdfSave(d)"), "undefined");
  // The window is gone, so there is nothing left to save.
  EXPECT_NE(Eval("jstests.pdfSave(d)"), "undefined");
  EXPECT_NE(ReadFile(path).find("http://saved.test/"), std::string::npos);
  EXPECT_EQ(Eval("jstests.pdfSave({})"), "GeneralError: Operation failed.");
}

// Where a window is shown inside another program, as a browser's, that program saves it.
TEST_F(TestHarness, LeavesAnExternalWindowUnsaved) {
  const std::string path = root_ / "test.pdf";
  PdfBuilder(3).Write(path);
  // A copy of the table with one entry replaced leaves the rest of the host working as before.
  HostApplicationTable external = *gHostApplicationHFT;
  external.IsDocExternal = [](QVDoc) { return true; };
  const HostApplicationTable* const saved = std::exchange(gHostApplicationHFT, &external);
  const std::string result = Eval("var d = jstests.pdfLoad('" + path +
                                  "'); d.baseURL = 'http://saved.test/'; jstests.pdfSave(d)");
  // Restored before anything is checked, because the replacement is a local that the global
  // pointer must not outlive.
  gHostApplicationHFT = saved;
  EXPECT_EQ(result, "GeneralError: Operation failed.");
  EXPECT_EQ(ReadFile(path).find("http://saved.test/"), std::string::npos);
  // The refusal leaves the document open and usable.
  EXPECT_EQ(Eval("d.numPages"), "3");
}

TEST_F(TestHarness, OnlyTheConsoleAndBatchesMayUseIt) {
  for (const char* call : {"jstests.run()", "jstests.pdfLoad('/x.pdf')", "jstests.pdfSave({})"}) {
    // The first 15 characters are the error's name; the message behind it is not compared.
    EXPECT_EQ(Eval(call, kAppInit).substr(0, 15), "NotAllowedError") << call;
  }
  EXPECT_EQ(Eval("jstests.canPrintTest", kAppInit), "false");
  // Here the call gets as far as the method, which fails on its argument, so the batch event was
  // let through.
  EXPECT_EQ(Eval("jstests.pdfSave({})", kBatchExec), "GeneralError: Operation failed.");
}

}  // namespace
