// Scripts that ask for files and folders.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;

using Paths = ScriptTest;

TEST_F(Paths, GetPathNamesTheSpecialFolders) {
  Expect({{"app.getPath('user', 'javascript')", Throws("GeneralError")}});
  AddUserScript("empty.js", "");
  Expect({{"app.getPath().endsWith('/share/tezra')", "true"},
          {"app.getPath('user', 'javascript')", Path("home/JavaScripts")},
          {"app.getPath('app', 'fonts')", Throws("TypeError", "cFolder")},
          {"app.getPath('everyone')", Throws("TypeError", "cCategory")}});
  ExpectInDocument({{"app.getPath()", Throws("NotAllowedError")}});
}

TEST_F(Paths, SaveLocationMustBeNewAndSafe) {
  Expect({{"app.isValidSaveLocation('" + Path("new.pdf") + "')", "true"},
          {"app.isValidSaveLocation({cPath: '" + Document() + "'})", "false"},
          {"app.isValidSaveLocation('')", "true"},
          {"app.isValidSaveLocation('" + Path("new.exe") + "')", Throws("NotAllowedError")}});
  ExpectInDocument(
      {{"app.isValidSaveLocation('" + Path("new.pdf") + "')", Throws("NotAllowedError")}});
}

TEST_F(Paths, BrowseForDocAnswersTheChosenFileOrNothing) {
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

}  // namespace
