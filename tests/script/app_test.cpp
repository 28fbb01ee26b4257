// The objects `app`, `identity` and `console`, from the console and from documents.
#include <gmock/gmock.h>

#include <cstdlib>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;
using testing::Not;

using App = ScriptTest;
using Identity = ScriptTest;
using Console = ScriptTest;

TEST_F(App, DescribesTheViewerToAnyDocument) {
  ExpectInDocument({
      {"[app.viewerType, app.viewerVariation, app.viewerVersion]", "tezra-host,Stand-in,8"},
      {"app.platform = 'WIN'; [app.platform, app.language]", "UNIX,ENU"},
      {"[app.addressBookAvailable, app.fromPDFConverters]", "false,tezra.json"},
      {"app.constants.align.left = 5; JSON.stringify(app.constants.align)",
       R"({"left":0,"center":1,"right":2,"top":3,"bottom":4})"},
      {"app.user", Throws("NotAllowedError")},
  });
  Expect({{"app.user", "Ann"}}, {"--pref", "Identity/Name=Ann"});
}

TEST_F(App, TellsWhatIsTrustedAndWhatIsTheViewersOwn) {
  Expect(
      {{"var stamp = app.trustedFunction(function () {});"
        "[app.isTrusted(stamp), app.isTrusted(function () {})]",
        "true,false"},
       {"[app.isNative(app, 'alert'), app.isNative(this, 'numPages'), app.isNative(this, 'title'),"
        " app.isNative(global, 'x'), app.isNative(stamp), app.isNative({get x() { return 1 }}, "
        "'x')]",
        "16,1,3,12,0,0"}});
  ExpectInDocument(
      {{"app.isTrusted(function () {}) + ' ' + app.isNative(this, 'numPages')", "false 1"}});
}

TEST_F(App, SettingsAreTheWindowsOrElseTheApplications) {
  const std::string all =
      "[app.toolbar, app.toolbarHorizontal, app.toolbarVertical, app.openInPlace]";
  ExpectInDocument(
      {{"app.toolbarVertical = false; app.openInPlace = true; " + all, "false,false,true,true"}});
  ExpectInFile("",
               {{all, "true,true,true,false"},
                {"app.toolbarVertical = false; " + all, "false,true,false,false"},
                {"app.toolbar = false; app.openInPlace = 1; " + all, "false,false,false,true"}});
  Expect({{all, "false,false,false,true"}});
}

TEST_F(App, AlertAnswersWithTheButtonPressed) {
  Expect(
      {
          {"app.alert('one button')", "1"},
          {"app.alert('?', 2, 1)", "2"},
          {"app.alert({cMsg: '?', nType: 2})", "4"},
          {"app.alert('?', 2, 3)", "3"},
          {"app.alert('unanswered', 2, 3)", "2"},
          {"app.alert('out of range', -1, 7)", "1"},
          {"app.alert()", Throws("MissingArgError", "cMsg")},
      },
      {"--answer", "Cancel", "--answer", "Yes", "--answer", "No"});
}

TEST_F(App, AlertHasACheckBox) {
  const auto run = Expect({
      {"function box(o) { app.alert({cMsg: 'm', oCheckbox: o}); return o.bAfterValue }"
       "box({cMsg: 'Again', bInitialValue: true})",
       "true"},
      {"box({bInitialValue: 1})", "false"},
      {"box({get cMsg() { closeDoc(true); return 'Closed' }})", "false"},
  });
  EXPECT_THAT(run.err, HasSubstr("Alert: m [x] Again [OK]\n"));
}

TEST_F(App, WindowsOfDocumentsCarryAWarning) {
  const std::vector<Row> rows = {{"app.alert('Hello', 0, 0, 'Café'); app.response('Who?')", ""}};
  EXPECT_EQ(Expect(rows).err, "Alert: Café: Hello [OK]\nDialog: ECMAScript: Who? [] -> OK\n");
  EXPECT_EQ(ExpectInDocument(rows).err,
            "Alert: Warning: JavaScript Window - Café: Hello [OK]\n"
            "Dialog: Warning: JavaScript Window - ECMAScript: Who?: This question comes from a "
            "script of a document or a folder, not from the viewer. [] -> OK\n");
}

TEST_F(App, ResponseTakesAnAnswerOrItsDefaultAndHidesPasswords) {
  const auto run = Expect({{"app.response('Name?', 'T', 'nobody')", "Zoë"},
                           {"app.response({cQuestion: 'Key?', bPassword: true})", "secret1"},
                           {"app.response({cDefault: 'secret2', bPassword: true})", "secret2"}},
                          {"--answer", " Zoë ", "--answer", "secret1"});
  EXPECT_THAT(run.err, Not(HasSubstr("secret")));
}

TEST_F(App, BeepOfAnUnknownKindIsTheDefaultOne) {
  EXPECT_EQ(Run({"-e", "app.beep(2); app.beep(-1); app.beep(9)"}).err,
            "Beep: question (not sounded)\nBeep: default (not sounded)\n"
            "Beep: default (not sounded)\n");
}

TEST_F(Identity, IsKeptForTheUserAndHiddenFromDocuments) {
  Expect({{"Object.keys(identity)", "loginName,name,corporation,email"},
          {"var login = identity.loginName; identity.loginName = 'x';"
           "login != '' && identity.loginName == login",
           "true"},
          {"identity.name = 'Zoë'; identity.corpAbbrev = 42; identity.email", ""}});
  ExpectInDocument({{"identity.name", Throws("NotAllowedError")},
                    {"identity.name = 'Mallory'", Throws("NotAllowedError")}});
  AddUserScript("who.js", "var who = [identity.name, identity.corpAbbrev]");
  Expect({{"who", "Zoë,42"}});
}

TEST_F(Console, PrintsLinesAsTheyAre) {
  const auto run = ExpectInDocument({
      {R"(console.println('é😀\ud800'); console.println(''); console.println(42))", "true"},
      {"console.println()", Throws("MissingArgError", "cMessage")},
      {"[console.show(1), console.hide(), console.clear()]", ",,"},
  });
  EXPECT_EQ(run.out, "é😀\uFFFD\n\n42\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(Console, EchoesOnlyWhenAskedAndOpen) {
  const Arguments print = {"-e", "void console.println('a')"};
  setenv("QORV_JS_CONSOLE", "10", true);
  EXPECT_EQ(Run(print).err, "");
  setenv("QORV_JS_CONSOLE", "1", true);
  EXPECT_EQ(Run(print).err, "=> JavaScript Console: a\n\n");
  const auto closed = Run({print[0], print[1], "--pref", "JSPrefs/ConsoleOpen=false"});
  EXPECT_EQ(closed.out + closed.err, "");
}

}  // namespace
