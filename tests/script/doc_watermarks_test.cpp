// Watermarks of text and of other files' pages.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;

class DocWatermarks : public ScriptTest {
 protected:
  std::string Saved() const { return Path("out.pdf"); }
  // The saved pages' texts, cut at the form feeds.
  std::vector<std::string> SavedPages() const {
    std::vector<std::string> pages(1);
    for (const char c : PdfText(Saved())) {
      if (c == '\f') {
        pages.emplace_back();
      } else {
        pages.back() += c;
      }
    }
    pages.pop_back();
    return pages;
  }
  std::vector<bool> Stamped() const {
    std::vector<bool> stamped;
    for (const std::string& page : SavedPages()) {
      stamped.push_back(page.find("STAMP") != page.npos);
    }
    return stamped;
  }
};

TEST_F(DocWatermarks, PageRangesOfTheStamp) {
  const std::pair<const char*, std::vector<bool>> kCases[] = {
      {"", {true, true, true, true, true}},
      {", nStart: 2", {false, false, true, false, false}},
      {", nEnd: 2", {true, true, true, false, false}},
      {", nStart: 1, nEnd: 3", {false, true, true, true, false}},
  };
  for (const auto& [range, pages] : kCases) {
    Expect({{"addWatermarkFromText({cText: 'STAMP'" + std::string(range) + "})", "undefined"}},
           {"-o", Saved()});
    ExpectValidPdf(Saved());
    EXPECT_EQ(Stamped(), pages) << range;
  }
  Expect(
      {{"addWatermarkFromText({cText: 'STAMP', nStart: 5})", Throws("RaiseError")},
       {"addWatermarkFromText({cText: 'STAMP', nStart: 3, nEnd: 1})", Throws("InvalidArgsError")},
       {"addWatermarkFromText({cText: 'Ωmega'})", Throws("InvalidArgsError")},
       {"addWatermarkFromText({cText: 'STAMP', nScale: 0})", Throws("InvalidArgsError")},
       {"addWatermarkFromText({cText: 'STAMP', cFont: 'F'.repeat(1 << 20)})",
        Throws("InvalidArgsError")},
       {"addWatermarkFromText()", Throws("MissingArgError", "cText")}});
}

TEST_F(DocWatermarks, StampsStandUprightOnTurnedPages) {
  Open(PdfBuilder(2).Page(1, "/Rotate 90"));
  // In user space the stamp on the turned page runs upward, as the page is shown.
  const std::string direction =
      "var q = getPageNthWordQuads(%d, getPageNumWords(%d) - 1)[0]; "
      "[getPageNthWord(%d, getPageNumWords(%d) - 1), Math.round(q[2] - q[0]), "
      "Math.round(q[3] - q[1]) > 0]";
  const auto onPage = [&](int page) {
    std::string script = direction;
    for (size_t at; (at = script.find("%d")) != script.npos;) {
      script.replace(at, 2, std::to_string(page));
    }
    return script;
  };
  Expect({{"addWatermarkFromText({cText: 'STAMP', nFontSize: 40, bOnTop: true})", "undefined"},
          {onPage(0) + ".join()", "STAMP,138,false"},
          {onPage(1) + "[2]", "true"}},
         {"-o", Saved()});
  ExpectValidPdf(Saved());
  EXPECT_EQ(Stamped(), (std::vector{true, true}));
}

TEST_F(DocWatermarks, OnlyInPrintIsAnOptionalGroup) {
  Expect({{"addWatermarkFromText({cText: 'STAMP', bOnScreen: false})", "undefined"}},
         {"-o", Saved()});
  ExpectValidPdf(Saved());
  const ProcessResult json = RunProgram({"qpdf", "--json", Saved()});
  EXPECT_THAT(json.out, HasSubstr("/OCProperties"));
  EXPECT_THAT(json.out, HasSubstr("/PrintState"));
}

TEST_F(DocWatermarks, PermissionsAndTheHiddenMember) {
  Open(PdfBuilder(2).Encrypt("", "owner", {"--modify=none"}));
  Expect({{"addWatermarkFromText('STAMP')", Throws("NotAllowedError")},
          {"Object.keys(this).includes('addWatermarkFromTextNoPerms')", "false"},
          {"addWatermarkFromTextNoPerms('STAMP')", "undefined"}});
}

TEST_F(DocWatermarks, PagesOfAnotherFile) {
  PdfBuilder(2).Text(1, "STAMP").Write(Path("mark.pdf"));
  Expect({{"addWatermarkFromFile({cDIPath: 'mark.pdf', nSourcePage: 2})", Throws("GeneralError")},
          {"addWatermarkFromFile({cDIPath: 'mark.pdf', nSourcePage: 1, nEnd: 1, nScale: 0.5})",
           "undefined"}},
         {"-o", Saved()});
  std::filesystem::remove(Path("mark.pdf"));
  ExpectValidPdf(Saved());
  EXPECT_EQ(Stamped(), (std::vector{true, true, false, false, false}));
  ExpectInDocument({{"addWatermarkFromFile('mark.pdf')", Throws("NotAllowedError")}});
}

}  // namespace
