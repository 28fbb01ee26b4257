// The scripts of the user's JavaScript folder.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

using namespace std::string_literals;

using FolderScripts = ScriptTest;

TEST_F(FolderScripts, RunAtStartUpOnlyWhenOneIsInstalled) {
  const std::string tell = "console.println([event.type, event.name, event.targetName])";
  for (const char* name : {"debugger.js", "notes.txt"}) AddUserScript(name, tell);
  // Each line of it must restore a variable.
  AddUserScript("glob.js", "global.told = " + tell);
  // Read as settings, it has no console.
  AddUserScript("glob.settings.js", "if (this.console) " + tell);
  // Not even debugger.js runs here, since it does not count as an installed script. Once a.JS is
  // there, it runs as well.
  EXPECT_EQ(Run({}).out, "");

  AddUserScript("a.JS", tell);
  const ProcessResult result = Run({});
  EXPECT_EQ(result.out + result.err,
            "Internal,Exec,glob.js\nApp,Init,a.JS\nApp,Init,debugger.js\n");
}

TEST_F(FolderScripts, EveryEncodingServesDocumentsAndBrokenFilesStopNoOther) {
  // The failing call stands on the second line, after a CRLF, which the "2:" in the expected
  // message counts.
  AddUserScript("0 broken.js", "var x;\r\nmissing()");
  AddUserScript("1 empty.js", "");
  AddUserScript("2 folder.js/inner.js", "var inner");
  // The suffix `s` keeps the zero bytes, at which a plain literal would end. The three files hold
  // UTF-8, big-endian and little-endian UTF-16, each with its byte order mark.
  AddUserScript("a.js",
                "\xEF\xBB\xBF"
                "a='é\0😀' // no line end"s);
  AddUserScript("b.js", "\xFE\xFF\0b\0=\0'\x65\xE5\0'"s);
  AddUserScript("c.js",
                "\xFF\xFE"
                "c\0=\0'\0\xE5\x65'\0"s);
  const ProcessResult result = ExpectInDocument(
      {{"JSON.stringify([a, b, c])", R"(["é\u0000😀","日","日"])"}, {"'inner' in this", "false"}});
  // The message of the first file must also be the last one, so the files after it added none.
  EXPECT_THAT(result.err, testing::EndsWith("is not defined\n2:Folder-Level:User:0 broken.js\n"));
}

}  // namespace
