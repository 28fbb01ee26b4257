// A document's information: its Info entries, two XMP properties and the metadata packet.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;

class DocInfo : public ScriptTest {
 protected:
  void SetUp() override {
    Open(PdfBuilder(1)
             .Info("Title", "Menu")
             .Info("Count", "007")
             .Info("Flag", "true")
             .Info("Made", "D:20240102030405Z"));
  }
  std::string Saved() const { return Path("out.pdf"); }
};

TEST_F(DocInfo, EntriesAreTypedWhenRead) {
  Expect({{"[title, info.title, info.TITLE, info.Title].join()", "Menu,Menu,Menu,Menu"},
          {"[info.Count, typeof info.Count, info.Flag, typeof info.Flag]", "7,number,true,boolean"},
          {"info.Made.getUTCFullYear()", "2024"},
          {"[info.count, info.Missing, subject].map(v => JSON.stringify(v)).join()", R"("","","")"},
          {"info === info", "true"}});
}

TEST_F(DocInfo, WritingEntriesReachesTheFile) {
  Expect({{"info.Whole = 12; info.Negative = -3; info.Half = 2.5; info.Large = 1e300; "
           "info.Day = new Date(Date.UTC(2023, 4, 6)); info.Thing = {}; title = 'Karte ☃'; "
           "info.Count = null",
           "null"},
          {"var old = info; info.Fresh = 'x'; [old === info, Object.keys(info).includes('Fresh')]",
           "false,true"},
          {"old.Fresh", "x"}},
         {"-o", Saved()});
  ExpectValidPdf(Saved());
  EXPECT_THAT(PdfInfo(Saved()), HasSubstr("Title: Karte ☃"));
  ExpectInFile(Saved(),
               {{"[info.Whole, info.Negative, info.Half, info.Day.getUTCDate(), info.Count]",
                 "12,-3,2.5,6,"},
                {"info.Large == 1e300", "true"},
                {"'Thing' in info", "false"}});
  const ProcessResult json = RunProgram({"qpdf", "--json", Saved()});
  EXPECT_THAT(json.out, HasSubstr("2.500000"));
}

TEST_F(DocInfo, AuthorsAndContactLiveInTheMetadata) {
  Expect({{"info.Authors", "null"},
          {"info.Authors = ['Ann', '', 'Bob']; [info.Authors, author].join('|')", "Ann,Bob|Ann"},
          {"info.Authors = 'Ann'", Throws("TypeError")},
          {"info.Authors = ['Ann', 3]", Throws("TypeError")},
          {"info.ContactEmail = 'ann@example.org'; info.ContactEmail", "ann@example.org"},
          {"metadata.includes('Bob') && metadata.includes('ann@example.org')", "true"},
          {"metadata = 'not xml'", Throws("InvalidArgsError")}},
         {"-o", Saved()});
  ExpectValidPdf(Saved());
  ExpectInFile(Saved(), {{"[info.Authors, author].join('|')", "Ann,Bob|Ann"},
                         {"info.Authors = []; [info.Authors, JSON.stringify(author)]", ",\"\""}});
}

TEST_F(DocInfo, DeadAndRefused) {
  Expect({{"var i = info; closeDoc(true); i.Title", Throws("DeadObjectError")}});
  Open(PdfBuilder(1).Info("Title", "Locked").Encrypt("", "owner", {"--modify=none"}));
  Expect({{"title = 'Other'", Throws("NotAllowedError")},
          {"info.Authors = ['Ann']", Throws("NotAllowedError")},
          {"metadata = '<x/>'", Throws("NotAllowedError")},
          {"title", "Locked"}});
}

}  // namespace
