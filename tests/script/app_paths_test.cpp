// Scripts that ask for files and folders.
#include <gmock/gmock.h>

#include "support/files.h"
#include "support/script_test.h"

namespace {

using testing::HasSubstr;

using Paths = ScriptTest;

TEST_F(Paths, GetPathNamesTheSpecialFolders) {
  // This has to run before the next line: the user's script folder does not exist yet, so asking
  // for it throws. Adding a script, even an empty one, creates it.
  Expect({{"app.getPath('user', 'javascript')", Throws("GeneralError")}});
  AddUserScript("empty.js", "");
  // A wrong folder and a wrong category are told apart by the argument that the TypeError names.
  Expect({{"app.getPath().endsWith('/share/tezra')", "true"},
          {"app.getPath('user', 'javascript')", Path("home/JavaScripts")},
          {"app.getPath('app', 'fonts')", Throws("TypeError", "cFolder")},
          {"app.getPath('everyone')", Throws("TypeError", "cCategory")}});
  ExpectInDocument({{"app.getPath()", Throws("NotAllowedError")}});
}

TEST_F(Paths, SaveLocationMustBeNewAndSafe) {
  // A file that exists already gives false, but the ending .exe throws instead of giving false.
  // The path that is accepted here is refused below when a document's script asks.
  Expect({{"app.isValidSaveLocation('" + Path("new.pdf") + "')", "true"},
          {"app.isValidSaveLocation({cPath: '" + Document() + "'})", "false"},
          {"app.isValidSaveLocation('')", "true"},
          {"app.isValidSaveLocation('" + Path("new.exe") + "')", Throws("NotAllowedError")}});
  ExpectInDocument(
      {{"app.isValidSaveLocation('" + Path("new.pdf") + "')", Throws("NotAllowedError")}});
}

TEST_F(Paths, BrowseForDocAnswersTheChosenFileOrNothing) {
  // The file must exist to be chosen for opening. The blank in its name shows that `cPath` keeps
  // it while `cURL` writes it as %20.
  WriteFile(Path("a b.pdf"), "%PDF-1.4");
  // Each call takes the next answer. There are two answers for three calls, so the last one counts
  // as cancelled and gives undefined. In the second, the answer wins over the name suggested by
  // `cFilenameInit`.
  const auto run =
      Expect({{"JSON.stringify(app.browseForDoc())", R"({"cFS":"LocalFileSys","cPath":")" +
                                                         Path("a b.pdf") + R"(","cURL":"file://)" +
                                                         Path("a%20b.pdf") + R"("})"},
              {"app.browseForDoc({bSave: true, cFilenameInit: 'Ünï.pdf'}).cPath", Path("ü.pdf")},
              {"typeof app.browseForDoc()", "undefined"}},
             {"--answer", Path("a b.pdf"), "--answer", Path("ü.pdf")});
  EXPECT_THAT(run.err, HasSubstr("Open: Vantor PDF Files (*.pdf) -> " + Path("a b.pdf")));
  EXPECT_THAT(run.err, HasSubstr("Save: Vantor PDF Files (*.pdf) [Ünï.pdf] -> " + Path("ü.pdf")));
  EXPECT_THAT(run.err, HasSubstr("Open: Vantor PDF Files (*.pdf) -> (cancelled)"));
  ExpectInDocument({{"app.browseForDoc()", Throws("NotAllowedError")}});
}

// As a chooser would: it opens only a file that is there, and asks before a save replaces one.
TEST_F(Paths, BrowseForDocTakesOnlyWhatAChooserWould) {
  const std::string existing = Document();
  std::filesystem::create_directory(Path("folder"));
  // A refused answer makes the chooser ask again, so eleven answers serve five calls, in shares of
  // 1, 3, 3, 2 and 2. The second call, for example, turns down the missing file and the folder
  // before it takes the existing one. In the third, Cancel declines the replacing and leads back
  // to the chooser, which the empty answer then cancels. Adding or removing an answer shifts all
  // that follow it.
  const auto run = Expect({{"typeof app.browseForDoc()", "undefined"},
                           {"app.browseForDoc().cPath", existing},
                           {"typeof app.browseForDoc({bSave: true})", "undefined"},
                           {"app.browseForDoc({bSave: true}).cPath", existing},
                           {"app.browseForDoc({bSave: true}).cPath", Path("new.pdf")}},
                          {"--answer", "",
                           "--answer", Path("missing.pdf"),
                           "--answer", Path("folder"),
                           "--answer", existing,
                           "--answer", existing,
                           "--answer", "Cancel",
                           "--answer", "",
                           "--answer", existing,
                           "--answer", "Replace",
                           "--answer", Path("no folder/new.pdf"),
                           "--answer", Path("new.pdf")});
  const std::string lines[] = {
      "Open: Vantor PDF Files (*.pdf) -> (cancelled)",
      "Open: Vantor PDF Files (*.pdf) -> " + Path("missing.pdf") + " (refused: no such file)",
      "Open: Vantor PDF Files (*.pdf) -> " + Path("folder") + " (refused: a folder)",
      "Alert: A file named \"document.pdf\" already exists. Do you want to replace it? "
      "[Replace] [Cancel] -> Cancel",
      "Alert: A file named \"document.pdf\" already exists. Do you want to replace it? "
      "[Replace] [Cancel] -> Replace",
      "Save: Vantor PDF Files (*.pdf) -> " + Path("no folder/new.pdf") +
          " (refused: no such folder)"};
  // The line break makes each match reach the end of its line, so that nothing may follow the
  // expected text. The order of the lines is not checked.
  for (const std::string& line : lines) EXPECT_THAT(run.err, HasSubstr(line + '\n'));
}

}  // namespace
