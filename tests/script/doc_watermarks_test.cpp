// Watermarks of text and of other files' pages.
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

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
  // Where pdftotext finds the word on each page: the centre of its box, in whole points from the
  // top left.
  std::vector<std::string> CentresOf(const std::string& word) const {
    std::vector<std::string> centres;
    const std::string boxes = RunProgram({"pdftotext", "-bbox", Saved(), "-"}).out;
    const std::regex box(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">)re" +
        word + "</word>");
    for (auto match = std::sregex_iterator(boxes.begin(), boxes.end(), box);
         match != std::sregex_iterator(); ++match) {
      if (!(*match)[1].matched) {
        centres.emplace_back();
        continue;
      }
      const auto middle = [&](int low, int high) {
        return std::to_string(
            std::lround((std::stod((*match)[low]) + std::stod((*match)[high])) / 2));
      };
      centres.back() = middle(1, 3) + "," + middle(2, 4);
    }
    return centres;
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
       {"addWatermarkFromText({cText: 'Ωmega 漢'})", Throws("InvalidArgsError")},
       {"addWatermarkFromText({cText: 'STAMP', nScale: 0})", Throws("InvalidArgsError")},
       {"addWatermarkFromText({cText: 'STAMP', cFont: 'F'.repeat(1 << 20)})",
        Throws("InvalidArgsError")},
       {"addWatermarkFromText()", Throws("MissingArgError", "cText")}});
}

// The offsets move the stamp from where its alignment puts it, rightwards and upwards, in points
// or in percent of the page; a stamp moved off a page is told of.
TEST_F(DocWatermarks, OffsetsArePointsOrPercentRightwardsAndUpwards) {
  // The lower left corner of the last word of a page, whose text is the stamp's alone.
  const auto corner = [](int page) {
    const std::string number = std::to_string(page);
    return "getPageNthWordQuads(" + number + ", getPageNumWords(" + number +
           ") - 1)[0].slice(4, 6)";
  };
  const auto stamp = [](int page, const std::string& placement) {
    return "addWatermarkFromText({cText: 'MARK', nStart: " + std::to_string(page) +
           ", nHorizAlign: 0, nVertAlign: 4, " + placement + "}); ";
  };
  Open(PdfBuilder(2).Content(0, "").Content(1, ""));
  const ProcessResult run = Expect(
      {{stamp(0, "nHorizValue: 72, nVertValue: 36") + corner(0), "72,36"},
       {stamp(1, "nHorizValue: 50, nVertValue: 50, bPercentage: true") + corner(1), "306,396"}});
  EXPECT_EQ(run.err, "");
  const ProcessResult off = Expect({{stamp(0, "nHorizValue: -100, bPercentage: true") + "1", "1"}});
  EXPECT_EQ(off.err,
            "tezra-host: warning: the stamp lies off 1 of the 1 pages stamped, which do not show "
            "it.\n");
}

TEST_F(DocWatermarks, TheFontIsEmbeddedAndShowsTextBeyondWinAnsi) {
  // A Type 1 program cannot be embedded: that font is named, and shows WinAnsiEncoding alone.
  const std::string type1 = "cFont: 'URW Gothic Book', nStart: 2, nEnd: 2";
  Expect({{"addWatermarkFromText({cText: 'STAMP Ωmega Grüße €', nEnd: 0})", "undefined"},
          {"addWatermarkFromText({cText: 'STAMP ЖЯ', cFont: 'DejaVu Sans', nStart: 1, nEnd: 1})",
           "undefined"},
          {"addWatermarkFromText({cText: 'Ωmega', " + type1 + "})", Throws("InvalidArgsError")},
          {"addWatermarkFromText({cText: 'STAMP Grüße', " + type1 + "})", "undefined"}},
         {"-o", Saved()});
  ExpectValidPdf(Saved());
  const std::vector<std::string> pages = SavedPages();
  EXPECT_THAT(pages.at(0), HasSubstr("STAMP Ωmega Grüße €"));
  EXPECT_THAT(pages.at(1), HasSubstr("STAMP ЖЯ"));
  EXPECT_THAT(pages.at(2), HasSubstr("STAMP Grüße"));
  // Every font but the document's own Helvetica and the Type 1 font is embedded.
  const std::string fonts = RunProgram({"pdffonts", Saved()}).out;
  EXPECT_THAT(fonts, HasSubstr("Type 1C"));
  EXPECT_THAT(fonts, HasSubstr("DejaVuSans"));
  EXPECT_THAT(fonts, HasSubstr("URWGothic-Book"));
  const size_t embedded = fonts.find(" emb ") + 1;
  std::istringstream lines(fonts.substr(fonts.find("\n-") + 2));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    if (line.starts_with("Helvetica ") || line.starts_with("URWGothic-Book ")) continue;
    EXPECT_EQ(line.substr(embedded, 3), "yes") << line;
  }
}

TEST_F(DocWatermarks, AFaceIsEmbeddedOnceAndGrowsWithTheCharacters) {
  // Numbers on every page; then so many characters more that the font's 224 codes run out.
  const std::string stamp =
      "function chars(from, to) { var s = ''; while (from <= to) s += String.fromCharCode(from++); "
      "return s; } "
      "function stamp(text, page) { addWatermarkFromText({cText: text, nStart: page, "
      "cFont: 'DejaVu Sans', nFontSize: 6}); } ";
  Expect({{stamp + "for (var p = 0; p < numPages; p++) stamp((p + 1) + ' / ' + numPages, p); "
                   "stamp(chars(0x410, 0x44F) + chars(0x391, 0x3A1) + chars(0x3A3, 0x3A9), 1); "
                   "stamp(chars(0x100, 0x17F), 2); stamp('Grüße', 3); numPages",
           "5"}},
         {"-o", Saved()});
  ExpectValidPdf(Saved());
  const std::vector<std::string> pages = SavedPages();
  for (int page = 0; page < 5; ++page) {
    EXPECT_THAT(pages.at(page), HasSubstr(std::to_string(page + 1) + "/5"));
  }
  EXPECT_THAT(pages.at(1), HasSubstr("АБВГДЕЖЗ"));
  EXPECT_THAT(pages.at(1), HasSubstr("ΑΒΓΔ"));
  EXPECT_THAT(pages.at(2), HasSubstr("ĀāĂăĄą"));
  EXPECT_THAT(pages.at(3), HasSubstr("Grüße"));
  std::istringstream fonts(RunProgram({"pdffonts", Saved()}).out);
  int embedded = 0;
  for (std::string line; std::getline(fonts, line);) {
    embedded += line.find("+DejaVuSans ") == 6;
  }
  EXPECT_EQ(embedded, 2);
  // The two fonts share one program, which holds the glyphs used alone.
  const std::string json = Path("out.json");
  ASSERT_EQ(RunProgram({"qpdf", "--json", Saved(), json}).status, 0);
  EXPECT_EQ(RunProgram({"jq",
                        "[.qpdf[1][] | .value? | .. | objects | .[\"/FontFile2\"]? // empty] | "
                        "unique | length",
                        json})
                .out,
            "1\n");
  EXPECT_LT(std::filesystem::file_size(Saved()), 100'000u);
}

// A font is the installed font of exactly the name given, full, PostScript or its family's for the
// family's regular face, or one of PDF's standard fonts; other readers find the text as it was
// written, by the font's map to Unicode.
TEST_F(DocWatermarks, TheFontIsTheOneNamedAndGivesTheTextBack) {
  struct Case {
    const char* font;
    const char* text;
    const char* written;  // The font's name in the file.
  };
  const Case kCases[] = {
      {"Symbol", "αβγ 123", "StandardSymbolsPS"},
      {"DejaVu Sans", "Ω Grüße", "DejaVuSans"},
      {"DejaVu Sans Bold", "Ωmega", "DejaVuSans-Bold"},
      {"Nimbus Sans Bold", "Bold", "NimbusSans-Bold"},
      {"Droid Sans Fallback", "中文", "DroidSansFallback"},
      {"DroidSansFallback", "汉字", "DroidSansFallback"},
      {"DejaVuSans-Bold", "Postscript", "DejaVuSans-Bold"},
      {"Nimbus Sans", "Family", "NimbusSans-Regular"},
      {"URW Gothic", "Gothic", "URWGothic-Book"},
      {"Nimbus Roman", "Roman", "NimbusRoman-Regular"},
  };
  Open(PdfBuilder(std::size(kCases)));
  std::vector<Row> rows;
  for (int page = 0; const Case& stamp : kCases) {
    rows.push_back({"addWatermarkFromText({cText: '" + std::string(stamp.text) + "', cFont: '" +
                        stamp.font + "', nStart: " + std::to_string(page++) + "})",
                    "undefined"});
  }
  // Ω is the Greek letter, not the ohm sign whose glyph shares its name.
  rows.push_back({"getPageNthWord(1, getPageNumWords(1) - 2).charCodeAt(0)", "937"});
  Expect(rows, {"-o", Saved()});
  ExpectValidPdf(Saved());
  const std::vector<std::string> pages = SavedPages();
  // pdffonts: name, type, encoding, and "yes" under "uni", after "emb" and "sub". An embedded
  // font holds the glyphs used alone, and its name says so.
  std::map<std::string, std::string> fonts;
  std::istringstream lines(RunProgram({"pdffonts", Saved()}).out);
  for (std::string line; std::getline(lines, line);) {
    const std::string name = line.substr(0, line.find(' '));
    fonts[name.substr(name.find('+') + 1)] = line;
  }
  for (size_t page = 0; page < std::size(kCases); ++page) {
    EXPECT_THAT(pages.at(page), HasSubstr(kCases[page].text));
    EXPECT_THAT(
        fonts[kCases[page].written],
        testing::ContainsRegex("^[A-Z]{6}\\+.* yes +yes +yes +[0-9]|^[^+]* no +no +yes +[0-9]"))
        << kCases[page].font;
  }

  Expect({{"addWatermarkFromText({cText: 'A', cFont: 'NoSuchFont'})",
           Throws("InvalidArgsError", "There is no font NoSuchFont.")},
          {"addWatermarkFromText({cText: 'A', cFont: 'URW Gothic:fontformat=Type 1'})",
           Throws("InvalidArgsError", "There is no font URW Gothic:fontformat=Type 1.")},
          {"addWatermarkFromText({cText: 'a\u00fe\u00ffb', nStart: 4})", "undefined"},
          {"addWatermarkFromText({cText: 'A', cFont: 'dejavu sans'})",
           Throws("InvalidArgsError", "There is no font dejavu sans.")},
          {"addWatermarkFromText({cText: 'A', cFont: 'Nimbus'})",
           Throws("InvalidArgsError", "There is no font Nimbus.")},
          {"addWatermarkFromText({cText: 'A', cFont: 'DejaVuSans-bold'})",
           Throws("InvalidArgsError", "There is no font DejaVuSans-bold.")},
          {"addWatermarkFromText({cText: 'Ω 中', cFont: 'DejaVu Sans'})",
           Throws("InvalidArgsError", "The font DejaVu Sans cannot show the character \"中\".")}});
}

// A font of dingbats is a symbol font to other readers too: its codes draw its own glyphs.
TEST_F(DocWatermarks, ASymbolFontIsWrittenAsOne) {
  Expect({{"addWatermarkFromText({cText: 'ABC', cFont: 'D050000L', nEnd: 0})", "undefined"}},
         {"-o", Saved()});
  ExpectValidPdf(Saved());
  EXPECT_THAT(SavedPages().at(0), HasSubstr("ABC"));
  const std::string json = Path("out.json");
  ASSERT_EQ(RunProgram({"qpdf", "--json", Saved(), json}).status, 0);
  const std::string font =
      RunProgram({"jq", "-r",
                  ".qpdf[1][] | .value? | objects | select(.[\"/BaseFont\"]? // \"\" | "
                  "endswith(\"+D050000L\")) | "
                  "[.[\"/FontDescriptor\"][\"/Flags\"], .[\"/Encoding\"][\"/Differences\"][0:2][]] "
                  "| map(tostring) | join(\" \")",
                  json})
          .out;
  EXPECT_EQ(font, "4 65 /a10\n");
}

// A font for Chinese, Japanese or Korean text is written as a composite font of its glyphs.
TEST_F(DocWatermarks, ACjkFontIsACompositeFont) {
  Expect({{"addWatermarkFromText({cText: '中文', cFont: 'Droid Sans Fallback', nEnd: 0});"
           "addWatermarkFromText({cText: '漢字 中', cFont: 'Droid Sans Fallback', nStart: 1})",
           "undefined"}},
         {"-o", Saved()});
  ExpectValidPdf(Saved());
  const std::vector<std::string> pages = SavedPages();
  EXPECT_THAT(pages.at(0), HasSubstr("中文"));
  EXPECT_THAT(pages.at(1), HasSubstr("漢字 中"));
  // One embedded font serves both stamps.
  const std::string fonts = RunProgram({"pdffonts", Saved()}).out;
  EXPECT_THAT(fonts, testing::ContainsRegex(
                         "[A-Z]{6}\\+DroidSansFallback +CID TrueType +Identity-H +yes yes yes"));
  EXPECT_EQ(fonts.find("DroidSansFallback"), fonts.rfind("DroidSansFallback"));
  // Of the face's four megabytes, the glyphs used alone.
  EXPECT_LT(std::filesystem::file_size(Saved()), 100'000u);
  // The face has no Latin letters.
  Expect({{"addWatermarkFromText({cText: 'A', cFont: 'Droid Sans Fallback'})",
           Throws("InvalidArgsError")}});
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

// Content that leaves a save or a text object open, or restores more than it saved, does not move
// the stamp: it is drawn in the page's own state, centred.
TEST_F(DocWatermarks, AStampIsDrawnInThePagesOwnStateWhateverTheContentLeaves) {
  PdfBuilder pdf(3);
  pdf.Page(0, "/Contents " + pdf.AddStream("0.3 0 0 0.3 0 0 cm 1 0 0 rg q BT /F1 12 Tf (Page) Tj"));
  pdf.Page(1, "/Contents [" + pdf.AddStream("Q Q 0.3 0 0 0.3 0 0 cm") + " " +
                  pdf.AddStream("BT /F1 12 Tf 72 720 Td (Page) Tj ET") + "]");
  Open(pdf);
  Expect({{"addWatermarkFromText({cText: 'STAMP', nFontSize: 60})", "undefined"}}, {"-o", Saved()});
  ExpectValidPdf(Saved());
  EXPECT_EQ(CentresOf("STAMP"), (std::vector<std::string>(3, "306,396")));
}

TEST_F(DocWatermarks, OnlyInPrintIsAnOptionalGroup) {
  Expect({{"addWatermarkFromText({cText: 'STAMP', bOnScreen: false})", "undefined"}},
         {"-o", Saved()});
  ExpectValidPdf(Saved());
  const ProcessResult json = RunProgram({"qpdf", "--json", Saved()});
  EXPECT_THAT(json.out, HasSubstr("/OCProperties"));
  EXPECT_THAT(json.out, HasSubstr("/PrintState"));
}

TEST_F(DocWatermarks, AStampTakesTheStatesThatViewingGives) {
  // A layer that starts on but that viewing turns off, and one whose usage says nothing.
  PdfBuilder pdf(1);
  const std::string hidden =
      pdf.AddObject("<< /Type /OCG /Name (Hidden) /Usage << /View << /ViewState /OFF >> >> >>");
  const std::string plain = pdf.AddObject("<< /Type /OCG /Name (Plain) >>");
  pdf.Catalog("/OCProperties << /OCGs [" + hidden + " " + plain + "] /D << /AS [<< /Event /View " +
              "/Category [/View] /OCGs [" + hidden + " " + plain + "] >>] >> >>");
  Open(pdf);
  Expect({{"getOCGs().map(g => g.state).join()", "true,true"},
          {"addWatermarkFromText('STAMP'); getOCGs().map(g => g.name + ' ' + g.state).join()",
           "Hidden false,Plain true"}});
}

TEST_F(DocWatermarks, PermissionsAndTheHiddenMember) {
  Open(PdfBuilder(2).Encrypt("", "owner", {"--modify=none"}));
  Expect({{"addWatermarkFromText('STAMP')", Throws("NotAllowedError")},
          {"Object.keys(this).includes('addWatermarkFromTextNoPerms')", "false"},
          {"addWatermarkFromTextNoPerms('STAMP'); getPageNthWord(0, getPageNumWords(0) - 1)",
           "STAMP"}});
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

// The layers of a stamped page join the document's in the state and order that its file gives
// them, so that what the file hides stays hidden.
TEST_F(DocWatermarks, LayersOfAnotherFileKeepTheirStates) {
  PdfBuilder mark(1);
  const std::string draft = mark.AddObject("<< /Type /OCG /Name (Draft) >>");
  const std::string final = mark.AddObject("<< /Type /OCG /Name (Final) >>");
  mark.Catalog("/OCProperties << /OCGs [" + draft + " " + final + "] /D << /OFF [" + draft +
               "] /Locked [" + final + "] /Order [[(Layers) " + final + " " + draft + "]] >> >>");
  mark.Page(0,
            "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> "
            ">> /Properties << /D " +
                draft + " /F " + final + " >> >>");
  mark.Content(0,
               "/OC /D BDC BT /F1 12 Tf 72 720 Td (DRAFTED) Tj ET EMC "
               "/OC /F BDC BT /F1 12 Tf 72 700 Td (FINISHED) Tj ET EMC");
  mark.Write(Path("mark.pdf"));
  // The document's own layer, which no list of layers names yet, stays in the list.
  PdfBuilder pdf(2);
  const std::string own = pdf.AddObject("<< /Type /OCG /Name (Own) >>");
  pdf.Catalog("/OCProperties << /OCGs [" + own + "] /D << >> >>");
  Open(pdf);
  Expect(
      {{"addWatermarkFromFile({cDIPath: 'mark.pdf', nEnd: 0});"
        "getOCGs().map(g => g.name + ' ' + g.state + ' ' + g.locked).join()",
        "Own true false,Draft false false,Final true true"},
       {"JSON.stringify(getOCGOrder(), (k, v) => typeof v == 'object' && !(v instanceof Array) ? "
        "v.name : v)",
        R"(["Own",["Layers","Final","Draft"]])"}},
      {"-o", Saved()});
  ExpectValidPdf(Saved());
  EXPECT_EQ(SavedPages(), (std::vector<std::string>{"Page 1\nFINISHED\n\n", "Page 2\n\n"}));
}

TEST_F(DocWatermarks, AFileNamedOtherwiseIsReadByItsContent) {
  PdfBuilder(1).Text(0, "STAMP").Write(Path("mark.data"));
  WriteFile(Path("notes.txt"), "STAMP, but not a document\n");
  Expect({{"addWatermarkFromFile('notes.txt')", Throws("GeneralError")},
          {"addWatermarkFromFile({cDIPath: 'mark.data', nEnd: 0})", "undefined"}},
         {"-o", Saved()});
  EXPECT_EQ(Stamped(), (std::vector{true, false, false, false, false}));
}

}  // namespace
