// The black list, trusted folders, and documents with JavaScript switched off.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

constexpr char kBlackList[] =
    "FeatureLockdown/JavaScriptPerms/BlackList= App . viewerType | Doc.saveAs|Console.";

// ASCII text as the big-endian units of the files that the settings are kept in.
std::string BigEndian(std::string_view ascii) {
  std::string units;
  for (const char c : ascii) units += {'\0', c};
  return units;
}

class Trust : public ScriptTest {
 protected:
  // Where documents run their scripts while JavaScript is off.
  std::string TrustedFolder() const {
    return "TrustManager/TrustedFolders/AlwaysTrustedForJavaScript/1=" + Path("");
  }
  // Where documents' scripts are privileged.
  std::string PrivilegedFolder() const {
    return "TrustManager/TrustedFolders/Privileged/1=" + Path("");
  }
};

TEST_F(Trust, BlackListedMembersAreRefusedToEveryone) {
  Expect({{"app.viewerType", Throws("NotAllowedError")},
          {"this.saveAs('" + Path("copy.pdf") + "')", Throws("NotAllowedError")},
          {"app.platform", "UNIX"},
          {"util.printf('%d', 5)", "5"},
          {"typeof console.show", "function"}},
         {"--pref", kBlackList});
  EXPECT_FALSE(std::filesystem::exists(Path("copy.pdf")));
}

TEST_F(Trust, ABlackListedMemberStopsTheDocumentsScripts) {
  Open(PdfBuilder().Script("a", "app.viewerType").Script("b", "console.println('b ran')"));
  const ProcessResult result = Run({Document(), "--pref", kBlackList});
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(result.err, HasSubstr("Message bar of document.pdf: A JavaScript that this "
                                    "document uses is disabled for security reasons."));
}

TEST_F(Trust, ADocumentInAPrivilegedFolderMayUseRestrictedMembers) {
  const std::string copy = "this.saveAs('" + Path("copy.pdf") + "')";
  const std::string appFolder = "typeof app.getPath()";
  const std::string newDocument = "var made = app.newDoc(); made.closeDoc(true); typeof made";
  const std::string systemFile = "app.launchURL('file:///etc/passwd')";
  const ProcessResult privileged = ExpectInDocument({{copy, "undefined"},
                                                     {"app.user.length > 0", "true"},
                                                     {appFolder, "string"},
                                                     {newDocument, "object"},
                                                     {systemFile, "undefined"}},
                                                    {"--pref", PrivilegedFolder()});
  EXPECT_THAT(privileged.err, HasSubstr("file:///etc/passwd"));
  ExpectValidPdf(Path("copy.pdf"));

  // Running while JavaScript is off is all that the other list grants.
  for (const Arguments& arguments : {Arguments(), Arguments{"--pref", TrustedFolder()}}) {
    std::filesystem::remove(Path("copy.pdf"));
    const ProcessResult refused = ExpectInDocument({{copy, Throws("NotAllowedError")},
                                                    {appFolder, Throws("NotAllowedError")},
                                                    {newDocument, Throws("NotAllowedError")},
                                                    {systemFile, Throws("NotAllowedError")}},
                                                   arguments);
    EXPECT_THAT(refused.err, Not(HasSubstr("file:///etc/passwd")));
    EXPECT_FALSE(std::filesystem::exists(Path("copy.pdf")));
  }
}

TEST_F(Trust, WithJavaScriptOffOnlyTrustedDocumentsRunTheirScripts) {
  Open(PdfBuilder().Script("a", "console.println('document script ran')"));
  const auto run = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {Document(), "--pref", "JSPrefs/EnableJS=false"});
    return Run(arguments);
  };
  const ProcessResult off = run({});
  EXPECT_EQ(off.out, "");
  EXPECT_THAT(off.err, HasSubstr("JavaScript is currently disabled"));
  const ProcessResult trusted = run({"--pref", TrustedFolder()});
  EXPECT_EQ(trusted.out, "document script ran\n");
  EXPECT_THAT(trusted.err, Not(HasSubstr("Message bar")));
}

TEST_F(Trust, TheMessageBarEnablesJavaScriptForTheDocumentAsAnswered) {
  Open(PdfBuilder().Script("a", "console.println('document script ran')"));
  // The document is opened again when the viewer is next idle.
  const auto run = [&](const char* answer) {
    return Run(
        {Document(), "--pref", "JSPrefs/EnableJS=false", "--answer", answer, "--wait", "0.5"});
  };
  const ProcessResult once = run("Enable JavaScript for this document one time only");
  EXPECT_EQ(once.out, "document script ran\n");
  EXPECT_THAT(once.err, HasSubstr("[Options, Help] -> Enable JavaScript for this document one"));
  EXPECT_EQ(run("No").out, "");

  EXPECT_EQ(run("Enable JavaScript for this document always").out, "document script ran\n");
  EXPECT_THAT(ReadFile(Path("home/preferences.txt")), HasSubstr("AlwaysTrustedForJavaScript"));
  EXPECT_EQ(Run({Document(), "--pref", "JSPrefs/EnableJS=false"}).out, "document script ran\n");
}

// Counts the lines of standard error that start so.
size_t LinesStarting(const std::string& text, const std::string& start) {
  size_t count = text.starts_with(start) ? 1 : 0;
  for (size_t at = text.find('\n' + start); at != text.npos; at = text.find('\n' + start, at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(Trust, ARequirementForJavaScriptAsksForThisDocumentAlone) {
  Open(PdfBuilder()
           .Script("a", "console.println('document script ran')")
           .Catalog("/Requirements [<< /S /EnableJavaScripts >> << /S /Unknown >>"
                    " << /S /Handled /RH [<< /S /JS >>] >>"
                    " << /S /Ignored /RH [<< /S /Other >> << /S /NoOp >>] >>]"));
  const auto run = [&](const Arguments& answers) {
    Arguments arguments = {Document(), "--pref", "JSPrefs/EnableJS=false"};
    arguments.insert(arguments.end(), answers.begin(), answers.end());
    return Run(arguments);
  };
  const ProcessResult yes = run({"--answer-for", "This document requires JavaScripts=Yes"});
  EXPECT_EQ(yes.out, "document script ran\n");
  // Only the requirement that nothing handles is reported.
  EXPECT_EQ(LinesStarting(yes.err, "Alert: This document requires features not supported"), 1u)
      << yes.err;
  EXPECT_EQ(run({"--answer-for", "This document requires JavaScripts=No"}).out, "");
  // Only an answer that names the question lets the document run.
  EXPECT_EQ(run({"--answer", "Yes"}).out, "");
}

TEST_F(Trust, TheAnswerToACrossSiteWarningCanBeKeptUntilTheDocumentIsReopened) {
  const Row takeIn = {"this.baseURL = 'http://a.test/'; this.URL", "http://a.test/"};
  const std::string sendToB = "app.launchURL('http://b.test/form#part')";
  const std::string sendToC = "app.launchURL('http://c.test/')";
  const std::string warning = "Alert: Security Warning: ";

  const ProcessResult refused = ExpectInDocument(
      {takeIn, {sendToB, Throws("NotAllowedError")}, {sendToC, Throws("NotAllowedError")}},
      {"--answer-for", "Security Warning=[x] No"});
  EXPECT_EQ(LinesStarting(refused.err, warning), 1u) << refused.err;
  EXPECT_THAT(refused.err, Not(HasSubstr("Open http")));

  // The box stays ticked while the user looks at the sites.
  const ProcessResult agreed =
      ExpectInDocument({takeIn, {sendToB, "undefined"}, {sendToC, "undefined"}},
                       {"--answer-for", "Security Warning=[x] Details...", "--answer", "OK",
                        "--answer-for", "Security Warning=Yes"});
  EXPECT_EQ(LinesStarting(agreed.err, warning), 2u) << agreed.err;
  EXPECT_THAT(agreed.err, HasSubstr("[x] Don't show this message again until this document is "
                                    "reopened [No] [Yes] [Details...] -> Yes"));
  EXPECT_THAT(agreed.err, HasSubstr("Dialog: Sites of This Document: "));
  EXPECT_THAT(agreed.err, HasSubstr(": http://a.test: Address:: http://b.test/form#part -> OK"));
  EXPECT_THAT(agreed.err, HasSubstr("Open http://b.test/form#part"));
  EXPECT_THAT(agreed.err, HasSubstr("Open http://c.test/"));
}

// A document's question comes first, but only the console's is answered.
TEST_F(Trust, AnAnswerThatNamesNoQuestionNeverLetsADocumentShareData) {
  Open(PdfBuilder().Script("send", R"(
      this.baseURL = 'http://a.test/'; this.URL;
      try { app.launchURL('http://b.test/') } catch (e) { console.println(e.name) })"));
  const ProcessResult run =
      Run({Document(), "--answer", "Yes", "-e", "app.alert({cMsg: 'Go on?', nType: 2})"});
  EXPECT_EQ(run.out, "NotAllowedError\n4\n");
  EXPECT_THAT(run.err, HasSubstr("takes only an --answer-for that names it, so it is declined\n"
                                 "Alert: Security Warning: "));
  EXPECT_THAT(run.err, HasSubstr("[Details...] -> No\n"));
  EXPECT_THAT(run.err, HasSubstr("Go on? [Yes] [No] -> Yes\n"));
  EXPECT_THAT(run.err, Not(HasSubstr("Open http://b.test/")));
}

TEST_F(Trust, TheSitesOfASavedDocumentAreRemembered) {
  Expect({{"this.baseURL = 'http://a.test/forms/'; this.URL", "http://a.test/forms/"}},
         {"-o", Path("saved.pdf")});
  EXPECT_THAT(ReadFile(Path("home/JavaScripts/glob.settings.js")),
              AllOf(HasSubstr(BigEndian("GETS")), HasSubstr(BigEndian("\"a.test\""))));
}

}  // namespace
