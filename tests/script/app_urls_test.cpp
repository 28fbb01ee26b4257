// Web addresses, mail, the strings of plug-ins and the colour profile, which the viewer records.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;
using testing::Not;

using Urls = ScriptTest;
using Mail = ScriptTest;

TEST_F(Urls, LaunchUrlRecordsTheRequest) {
  const auto run = ExpectInDocument({
      {"app.launchURL('http://a.test/x', true); app.launchURL({cURL: 'https://b.test/'})",
       "undefined"},
      {"app.launchURL('QORVEL:about')", "undefined"},
      {"app.launchURL('javascript:app.alert(1)')", Throws("NotAllowedError")},
      {"app.launchURL('DATA:text/html,x')", Throws("NotAllowedError")},
      {"app.launchURL('')", Throws("NotAllowedError")},
  });
  EXPECT_EQ(run.err,
            "Open http://a.test/x in frame _blank of document.pdf (recorded, not carried out)\n"
            "Open https://b.test/ in frame  of document.pdf (recorded, not carried out)\n"
            "Open the viewer's URL QORVEL:about (recorded, not carried out)\n");
}

TEST_F(Mail, OnlyTheUserSendsWithoutShowingIt) {
  const std::vector<Row> rows = {
      {"app.mailMsg(false, 'a@b.test', '', '', 'Hi', 'Body'); app.mailMsg({bUI: true, cCc: 'c@d'})",
       "undefined"},
      {"app.mailMsg(true, '', '', '', 'x'.repeat(65537))", Throws("InvalidArgsError")},
      {"app.mailGetAddrs()", Throws("NotSupportedError")},
  };
  EXPECT_EQ(Expect({{"app.mailMsg(false)", Throws("InvalidArgsError")}}).err, "");
  EXPECT_EQ(
      Expect(rows).err,
      "Send mail to: \"a@b.test\" subject: \"Hi\" message: \"Body\" (recorded, not carried out)\n"
      "Show mail to send cc: \"c@d\" (recorded, not carried out)\n");
  const auto fromDocument = ExpectInDocument(rows);
  EXPECT_THAT(fromDocument.err, HasSubstr("Show mail to send to: \"a@b.test\""));
  EXPECT_THAT(fromDocument.err, Not(HasSubstr("Send mail")));
}

TEST_F(Urls, PlugInStringsAndTheProfile) {
  const auto run = Expect({
      {"[app.getString('Tezra', 'IDS_PDF_FILES'), app.getString('Nobody', 'IDS_PDF_FILES')]",
       "Vantor PDF Files (*.pdf),"},
      {"app.getString('', 'x')", Throws("TypeError", "cPlugInName")},
      {"app.getString('Tezra')", Throws("TypeError", "cStringId")},
      {"app.setProfile('anything')", "undefined"},
  });
  EXPECT_EQ(run.err,
            "Make \"sRGB IEC61966-2.1\" the working RGB profile (recorded, not carried out)\n");
}

}  // namespace
