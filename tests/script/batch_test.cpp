// The batch command behind --batch, over several documents.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "support/script_test.h"

namespace {

using Batch = ScriptTest;
using testing::HasSubstr;
using testing::Not;

TEST_F(Batch, RunsOnEachDocumentPrivilegedUntilOneSetsItsReturnCodeFalse) {
  for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) PdfBuilder(1).Write(Path(name));
  std::ofstream(Path("batch.js"))
      << "console.println(this.documentFileName + ' ' + event.type + '/' + event.name + ' ' +\n"
         "                app.response({cQuestion: 'Who?', cDefault: 'me'}));\n"
         "if (this.documentFileName == 'b.pdf') event.rc = false;\n";
  const auto run = Run({Path("a.pdf"), Path("b.pdf"), Path("c.pdf"), "--batch", Path("batch.js")});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "a.pdf Batch/Exec me\nb.pdf Batch/Exec me\n");
  // Batch scripts are privileged, so the question carries no warning.
  EXPECT_THAT(run.err, HasSubstr("Dialog: ECMAScript: Who? [me] -> OK"));
  EXPECT_THAT(run.err, HasSubstr("Batch: the sequence stopped at b.pdf"));
  EXPECT_THAT(run.err, testing::EndsWith("Batch: 2 done, 0 failed.\n"));
}

// Each document is opened in its turn and closed after its run, so that a batch over many holds
// one at a time; what its script saves is kept.
TEST_F(Batch, OpensEachDocumentInItsTurnAndClosesItAfterItsRun) {
  for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) PdfBuilder(1).Write(Path(name));
  const std::string save = "this.saveAs('" + Path("saved-") + "' + this.documentFileName);";
  std::ofstream(Path("batch.js"))
      << "console.println(this.documentFileName + ' ' + app.activeDocs.length);\n"
         "this.info.Title = 'Batch ' + this.documentFileName;\n"
      << save;
  const auto run = Run({Path("a.pdf"), Path("b.pdf"), Path("c.pdf"), "--batch", Path("batch.js"),
                        "-o", Path("out.pdf")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "a.pdf 1\nb.pdf 1\nc.pdf 1\n");
  // The last stays in front, as without a batch.
  EXPECT_THAT(PdfInfo(Path("out.pdf")), HasSubstr("Batch c.pdf"));
  for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) {
    EXPECT_THAT(PdfInfo(Path("saved-") + name), HasSubstr(std::string("Batch ") + name));
  }
}

TEST_F(Batch, AnErrorLeavesTheSequenceGoingButFailsTheRun) {
  for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) PdfBuilder(1).Write(Path(name));
  std::ofstream(Path("batch.js")) << "if (this.documentFileName == 'a.pdf') undefined.x;\n"
                                     "if (this.documentFileName == 'b.pdf') saveAs('/tmp/b.txt');\n"
                                     "console.println(this.documentFileName);\n";
  const auto run = Run({Path("a.pdf"), Path("b.pdf"), Path("c.pdf"), "--batch", Path("batch.js"),
                        "-o", Path("out.pdf")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "c.pdf\n");
  EXPECT_THAT(run.err, HasSubstr("Batch: the script failed on a.pdf: TypeError"));
  EXPECT_THAT(run.err, HasSubstr("Batch: the script failed on b.pdf: UnsupportedValueError"));
  EXPECT_THAT(run.err, Not(HasSubstr("failed on c.pdf")));
  EXPECT_THAT(run.err, Not(HasSubstr("stopped")));
  EXPECT_FALSE(std::filesystem::exists(Path("out.pdf")));
}

// A file that cannot be opened, missing or no PDF at all, is passed over as a failing run is, and
// the run ends with the status of a file that cannot be read.
TEST_F(Batch, GoesOnPastAFileThatCannotBeOpenedAndCountsWhatFailed) {
  for (const char* name : {"a.pdf", "c.pdf"}) PdfBuilder(1).Write(Path(name));
  WriteFile(Path("damaged.pdf"), "not a document\n");
  std::ofstream(Path("batch.js")) << "console.println(this.documentFileName);\n";
  const auto run = Run({Path("a.pdf"), Path("missing.pdf"), Path("damaged.pdf"), Path("c.pdf"),
                        "--batch", Path("batch.js"), "-o", Path("out.pdf")});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "a.pdf\nc.pdf\n");
  EXPECT_THAT(run.err, HasSubstr("Batch: Cannot open " + Path("missing.pdf") +
                                 ": No such file or directory."));
  EXPECT_THAT(run.err, HasSubstr("Batch: Cannot open " + Path("damaged.pdf") + ": "));
  EXPECT_THAT(run.err, testing::EndsWith("Batch: 2 done, 2 failed.\n"));
  EXPECT_FALSE(std::filesystem::exists(Path("out.pdf")));

  // A failing script alone fails the run as a script does.
  std::ofstream(Path("batch.js")) << "if (this.documentFileName == 'a.pdf') undefined.x;\n";
  const auto failing = Run({Path("a.pdf"), Path("c.pdf"), "--batch", Path("batch.js")});
  EXPECT_EQ(failing.status, 1);
  EXPECT_THAT(failing.err, testing::EndsWith("Batch: 1 done, 1 failed.\n"));
}

// A refused run leaves the return code false, as a script that stops the sequence would; the
// window's message bar tells them apart.
TEST_F(Batch, ARunThatIsRefusedFailsTheRun) {
  for (const char* name : {"a.pdf", "b.pdf"}) PdfBuilder(1).Write(Path(name));
  std::ofstream(Path("batch.js")) << "console.println(this.documentFileName);\n";
  const auto run = Run({Path("a.pdf"), Path("b.pdf"), "--pref", "JSPrefs/EnableJS=false", "--batch",
                        Path("batch.js"), "-o", Path("out.pdf")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_THAT(run.err, HasSubstr("Batch: the script failed on a.pdf: it was not run: JavaScript is "
                                 "currently disabled"));
  EXPECT_THAT(run.err, HasSubstr("Batch: the sequence stopped at a.pdf"));
  EXPECT_FALSE(std::filesystem::exists(Path("out.pdf")));
}

TEST_F(Batch, AnEmptyScriptIsAParameterAllTheSame) {
  for (const char* name : {"a.pdf", "b.pdf"}) PdfBuilder(1).Write(Path(name));
  std::ofstream(Path("empty.js")).flush();
  const auto run = Run({Path("a.pdf"), Path("b.pdf"), "--batch", Path("empty.js")});
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.err, Not(HasSubstr("stopped")));
}

}  // namespace
