// A document's information: its Info entries, two XMP properties and the metadata packet.
#include <gmock/gmock.h>

#include <cstdio>

#include "support/script_test.h"
#include "support/time_zone.h"

namespace {

using testing::HasSubstr;
using testing::Not;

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
           "info.Day = new Date(Date.UTC(2023, 4, 6)); info.Thing = {}; this.title = 'Karte ☃'; "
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

// Most writers store Info texts in PDFDocEncoding, and some store numbers, booleans and containers.
TEST_F(DocInfo, EntriesAsOtherWritersStoreThem) {
  Open(PdfBuilder(1).InfoEntries(
      R"(/Title (Caf\351 \200 na\357ve) /Accents (\030\031\032\033\034\035\036\037) /Pages 5 )"
      R"(/Ratio 0.5 /Flag true /Box << /A 1 >> /List [1 2] /Subject <FEFF001B656E0041> /Trapped /False)"));
  Expect(
      {{"[title, info.Title, info.Accents].join('|')", "Café • naïve|Café • naïve|˘ˇˆ˙˝˛˚˜"},
       {"[info.Pages, typeof info.Pages, info.Ratio, info.Flag, typeof info.Flag]",
        "5,number,0.5,true,boolean"},
       {"[info.Box, info.List, subject].join('|')", "<<dict>>|[array]|A"},
       {"this.title = title; info.Accents = info.Accents; info.Trapped = info.Trapped", "False"}},
      {"-o", Saved()});
  EXPECT_THAT(PdfInfo(Saved()), HasSubstr("Title: Café • naïve"));
  // Written back in PDFDocEncoding, byte for byte.
  const ProcessResult json = RunProgram({"qpdf", "--json", Saved()});
  EXPECT_THAT(json.out, HasSubstr(R"("/Title": "b:436166e92080206e61ef7665")"));
  EXPECT_THAT(json.out, HasSubstr(R"("/Accents": "b:18191a1b1c1d1e1f")"));
  EXPECT_THAT(json.out, HasSubstr(R"("/Trapped": "/False")"));
}

// Other readers take a name's bytes as UTF-8, so a key that PDFDocEncoding lacks is written so;
// those that it holds keep its bytes, unless these would read as UTF-8 of something else.
TEST_F(DocInfo, KeysThatAreNotAscii) {
  Expect(
      {{"info['A\u4e2d'] = 1; info['A\u6587'] = 2; info['B\u6587'] = 3; info['\u00e9t\u00e9'] = 4; "
        "info['\u00c3\u00a9'] = 5; info['\u02d8'] = 6; "
        "[info['A\u4e2d'], info['A\u6587'], info['B\u6587'], info['\u00e9t\u00e9'], "
        "info['\u00c3\u00a9'], info['\u00e9'], info['\u02d8']]",
        "1,2,3,4,5,,6"},
       // No key holds these names: their bytes would read as U+02D8 and U+FFFD.
       {"['\\u0018', '\\ud800'].map(k => { try { info[k] = 7; } catch (e) { return e.name; } })",
        "InvalidSetError,InvalidSetError"}},
      {"-o", Saved()});
  ExpectInFile(
      Saved(),
      {{"Object.keys(info).filter(k => /[^ -~]/.test(k)).sort().join()", "A中,A文,B文,Ã©,été,˘"},
       {"Object.keys(info).filter(k => /[^ -~]/.test(k)).sort().map(k => info[k]).join()",
        "1,2,3,5,4,6"}});
  // qpdf shows a name's bytes as they are: E9 is the é of PDFDocEncoding, 18 its breve. pdfinfo
  // reads them as UTF-8 alone, so it cannot show the PDFDocEncoding that files already hold.
  const ProcessResult json = RunProgram({"qpdf", "--json", Saved()});
  for (const char* entry :
       {"\"/A中\": \"u:1\"", "\"/A文\": \"u:2\"", "\"/B文\": \"u:3\"", "\"/\xE9t\xE9\": \"u:4\"",
        "\"/Ã©\": \"u:5\"", "\"/\\u0018\": \"u:6\""}) {
    EXPECT_THAT(json.out, HasSubstr(entry));
  }
  const std::string shown = RunProgram({"pdfinfo", "-custom", Saved()}).out;
  for (const char* line : {"\nA中: ", "\nA文: ", "\nB文: ", "\nÃ©: "}) {
    EXPECT_THAT(shown, HasSubstr(line));
  }
}

// Keys as other programs write them, in UTF-8, beside keys in PDFDocEncoding.
TEST_F(DocInfo, KeysInUtf8) {
  Open(PdfBuilder(1).InfoEntries(
      "/A#E4#B8#AD (1) /#C3#A9t#C3#A9 (2) /#C3#A9 (3) /#F0#9F#98#80 (4) /Caf#E9 (5) /A#80 (6)"));
  const std::string shown = RunProgram({"pdfinfo", "-custom", Document()}).out;
  for (const char* line : {"\nA中: ", "\nété: ", "\né: ", "\n😀: "}) {
    EXPECT_THAT(shown, HasSubstr(line));
  }
  Expect(
      {{"Object.keys(info).slice(2).sort().join()", "A•,A中,Café,é,été,😀"},
       {"[info['A\u4e2d'], info['\u00e9t\u00e9'], info['\u00e9'], info['\\ud83d\\ude00'], "
        "info['Caf\u00e9'], info['A\u2022']].join()",
        "1,2,3,4,5,6"},
       {"Object.keys(info).slice(2).forEach(k => { info[k] = info[k]; }); Object.keys(info).length",
        "8"}},
      {"-o", Saved()});
  // The same keys, byte for byte.
  const std::string after = RunProgram({"pdfinfo", "-custom", Saved()}).out;
  for (const char* line : {"\nA中: ", "\nété: ", "\né: ", "\n😀: "}) {
    EXPECT_THAT(after, HasSubstr(line));
  }
  const ProcessResult json = RunProgram({"qpdf", "--json", Saved()});
  for (const char* entry : {"\"/A中\": \"u:1\"", "\"/été\": \"u:2\"", "\"/é\": \"u:3\"",
                            "\"/😀\": \"u:4\"", "\"/Caf\xE9\": \"u:5\"", "\"/A\x80\": \"u:6\""}) {
    EXPECT_THAT(json.out, HasSubstr(entry));
  }
}

// Names are bytes of PDFDocEncoding, even where they begin as marked text would; those of odd
// length would be read past their end as marked text.
TEST_F(DocInfo, NamesThatBeginAsMarkedText) {
  Open(PdfBuilder(1).InfoEntries(
      "/#FE#FFab (x) /#FE#FFabcdefghijklmnopq (y) /Value /#FE#FFabcdefghijklmnopq"));
  Expect(
      {{"Object.keys(info).slice(2).map(escape).join()", "Value,%FE%FFab,%FE%FFabcdefghijklmnopq"},
       {"info['\u00fe\u00ffab'] + info['\u00fe\u00ffabcdefghijklmnopq']", "xy"},
       {"escape(info.Value)", "%FE%FFabcdefghijklmnopq"}});
}

// A language escape at the start of a text is taken off, whether or not it is closed.
TEST_F(DocInfo, LanguageEscapes) {
  Expect(
      {{"['\u001b\u656eA', '\u001bA', '\u001b\u656e\u5553\u001bA']"
        ".map(t => { this.title = t; return title; }).join('|')",
        "A|A|A"}});
}

// A PDF date has a year of four digits, and the local zone may be a quarter-hour off.
TEST_F(DocInfo, DatesKeepTheirMomentOrAreNotWritten) {
  UseTimeZone("Asia/Kathmandu");
  Expect({{"var d = new Date(2024, 6, 1, 10, 0); info.When = d; info.When.getTime() - d.getTime()",
           "0"},
          {"info.Far = new Date(12000, 0, 1); info.Before = new Date(-5, 0, 1); "
           "createDataObject('n.txt', 'x'); JSON.stringify([info.Far, info.Before])",
           R"(["",""])"}},
         {"-o", Saved()});
  ExpectInFile(Saved(), {{"[info.When.getHours(), info.When.getMinutes()]", "10,0"}});
  const ProcessResult json = RunProgram({"qpdf", "--json", Saved()});
  EXPECT_THAT(json.out, HasSubstr(R"("/When": "u:D:20240701100000")"));
  EXPECT_THAT(json.out, HasSubstr("+05'45'"));
  EXPECT_THAT(json.out, Not(HasSubstr("/Far")));
}

// Entries go when deleted, and what other writers stored comes back as it was: a key that holds
// a '#' of its own, and a text that looks like a date but is none.
TEST_F(DocInfo, EntriesAreDeletedOrKeptAsTheyStand) {
  Open(PdfBuilder(1).InfoEntries(
      "/Gone (x) /release#2320date (v1) /CreationDate (D:0000000000000000'00')"));
  Expect(
      {{"[delete info.Gone, 'Gone' in info, JSON.stringify(info.Gone)].join()", "true,false,\"\""},
       {"[info['release#20date'], JSON.stringify(info['release date'])].join()", "v1,\"\""},
       {"info['release#20date'] = 'v2'; info.CreationDate = info.CreationDate",
        "D:0000000000000000'00'"}},
      {"-o", Saved()});
  const std::string shown = RunProgram({"pdfinfo", "-custom", Saved()}).out;
  EXPECT_THAT(shown, HasSubstr("\nrelease#20date:  v2\n"));
  EXPECT_THAT(shown, HasSubstr("CreationDate:    D:0000000000000000'00'\n"));
  EXPECT_THAT(shown, Not(HasSubstr("Gone")));
  EXPECT_THAT(shown, Not(HasSubstr("release date")));
}

// A file of thousands of objects in object streams whose Info dictionary stands outside them, as
// TeX writes manuals: the long entries that a script writes are read by other readers too.
TEST_F(DocInfo, LongEntriesInAFileOfObjectStreams) {
  PdfBuilder many(1);
  std::string groups;
  for (int group = 0; group < 100; ++group) {
    std::string things;
    for (int i = 0; i < 100; ++i) {
      things += many.AddObject("<< /N " + std::to_string(i) + " >>") + " ";
    }
    groups += many.AddObject("[" + things + "]") + " ";
  }
  many.Catalog("/Things [" + groups + "]");
  many.Write(Path("plain.pdf"));
  const std::string streams = Path("streams.pdf");
  ASSERT_EQ(RunProgram({"qpdf", "--object-streams=generate", Path("plain.pdf"), streams}).status,
            0);
  // An update that gives the file an Info dictionary of its own, outside the streams.
  std::string bytes = ReadFile(streams);
  const std::string trailer = RunProgram({"qpdf", "--show-object=trailer", streams}).out;
  const auto valueOf = [&](const std::string& key) {
    const size_t at = trailer.find(key) + key.size() + 1;
    return trailer.substr(at, trailer.find_first_of(" >", at) - at);
  };
  const std::string size = valueOf("/Size");
  const size_t previous = bytes.rfind("startxref");
  const std::string lastTable =
      bytes.substr(previous + 10, bytes.find('\n', previous + 10) - previous - 10);
  const size_t object = bytes.size();
  bytes += size + " 0 obj\n<< /Producer (TeX) >>\nendobj\n";
  const size_t table = bytes.size();
  char entry[32];
  std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", object);
  bytes += "xref\n" + size + " 1\n" + entry + "trailer\n<< /Size " +
           std::to_string(std::stoi(size) + 1) + " /Root " + valueOf("/Root") + " 0 R /Info " +
           size + " 0 R /Prev " + lastTable + " >>\nstartxref\n" + std::to_string(table) +
           "\n%%EOF\n";
  WriteFile(streams, bytes);

  const std::string text(300, 'T');
  ExpectInFile(
      streams,
      {{"producer + ' ' + (this.title = this.author = this.subject = '" + text + "').length",
        "TeX 300"}},
      {"-o", Saved()});
  const ProcessResult shown = RunProgram({"pdfinfo", Saved()});
  EXPECT_EQ(shown.err, "");
  EXPECT_THAT(shown.out, HasSubstr("Title:           " + text + "\n"));
  EXPECT_THAT(shown.out, HasSubstr("Author:          " + text + "\n"));
}

// "þÿ" and "ÿþ" are letters past the start; at the start, readers would take their bytes for the
// mark of UTF-16, so such a text is written as UTF-16.
TEST_F(DocInfo, LettersThatLookLikeAMark) {
  Expect({{"this.title = 'a\u00fe\u00ffb'; this.author = '\u00ff\u00feab'; this.subject = "
           "'\u00fe\u00ffab'; "
           "[title, author, subject].map(escape).join()",
           "a%FE%FFb,%FF%FEab,%FE%FFab"}},
         {"-o", Saved()});
  const std::string shown = PdfInfo(Saved());
  EXPECT_THAT(shown, HasSubstr("Title: aþÿb\n"));
  EXPECT_THAT(shown, HasSubstr("Author: ÿþab\n"));
  EXPECT_THAT(shown, HasSubstr("Subject: þÿab\n"));
}

// Entries added one at a time each give a fresh object that shows them all, also after the
// metadata changed an entry on its own.
TEST_F(DocInfo, ManyEntriesOneAtATime) {
  Expect({{"for (var i = 0; i < 300; i++) info['K' + i] = i; var kept = info; delete info.K5; "
           "[Object.keys(info).length, 'K5' in info, 'K6' in info, info.K299, kept === info]",
           "305,false,true,299,false"},
          {"var before = info; info.Authors = ['Ann']; "
           "[before === info, Object.keys(info).includes('Author'), info.Author, info.K7]",
           "false,true,Ann,7"}},
         {"-o", Saved()});
  ExpectValidPdf(Saved());
  const std::string shown = RunProgram({"pdfinfo", "-custom", Saved()}).out;
  EXPECT_THAT(shown, HasSubstr("K299:"));
  EXPECT_THAT(shown, Not(HasSubstr("K5:")));
}

TEST_F(DocInfo, AuthorsAndContactLiveInTheMetadata) {
  Expect({{"info.Authors", "null"},
          {"info.Authors = ['Ann', '', 'Bob']; [info.Authors, author].join('|')", "Ann,Bob|Ann"},
          {"info.Authors = 'Ann'", Throws("TypeError")},
          {"info.Authors = ['Ann', 3]", Throws("TypeError")},
          {"info.ContactEmail = 'ann@example.org'; info.ContactEmail", "ann@example.org"},
          {"var kept = [info.Authors, info.ContactEmail]; "
           "[delete info.Authors, delete info.ContactEmail].join()",
           "true,true"},
          {"JSON.stringify([info.Authors, info.ContactEmail, author])", R"([null,"",""])"},
          {"info.Authors = kept[0]; info.ContactEmail = kept[1]; info.Authors.length", "2"},
          {"metadata.includes('Bob') && metadata.includes('ann@example.org')", "true"},
          {"this.metadata = 'not xml'", Throws("InvalidArgsError")}},
         {"-o", Saved()});
  ExpectValidPdf(Saved());
  ExpectInFile(Saved(), {{"[info.Authors, author].join('|')", "Ann,Bob|Ann"},
                         {"info.Authors = []; [info.Authors, JSON.stringify(author)]", ",\"\""}});
}

TEST_F(DocInfo, DeadAndRefused) {
  Expect({{"var i = info; closeDoc(true); i.Title", Throws("DeadObjectError")}});
  Open(PdfBuilder(1).Info("Title", "Locked").Encrypt("", "owner", {"--modify=none"}));
  Expect({{"this.title = 'Other'", Throws("NotAllowedError")},
          {"info.Authors = ['Ann']", Throws("NotAllowedError")},
          {"delete info.Title", Throws("NotAllowedError")},
          {"this.metadata = '<x/>'", Throws("NotAllowedError")},
          {"title", "Locked"}});
}

}  // namespace
