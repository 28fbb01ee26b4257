// The words of pages, and the permission question.
#include <gmock/gmock.h>

#include <cctype>

#include "support/script_test.h"

namespace {

class DocWords : public ScriptTest {
 protected:
  void SetUp() override {
    Open(PdfBuilder(3).Text(0, "Hello, world!\n(see page 2)").Text(1, "Two"));
  }
};

TEST_F(DocWords, WordsAreReadAsTheyStandOrStripped) {
  Expect({{"getPageNumWords(0)", "5"},
          {"[0, 1, 2, 3, 4].map(n => getPageNthWord(0, n)).join('|')", "Hello|world|see|page|2"},
          {"[0, 1, 2, 3, 4].map(n => getPageNthWord(0, n, false)).toSource()",
           R"(["Hello, ", "world!\r\n", "(see ", "page ", "2)\r\n"])"},
          {"getPageNthWord(0, 5)", "null"},
          {"getPageNthWordQuads(0, 5)", "null"},
          {"getPageNumWords(5)", Throws("TypeError", "nPage")},
          {"String(selectPageNthWord(1, 0))", "null"}});
  // Longer than most, in either form.
  Open(PdfBuilder(1).Text(0, "(" + std::string(99, 'i') + ")"));
  Expect({{"getPageNthWord(0, 0) == 'i'.repeat(99)", "true"},
          {"getPageNthWord(0, 0, false) == '(' + 'i'.repeat(99) + ')\\r\\n'", "true"}});
}

// Each page's second word, as pdftotext reads the file.
std::string SecondWordsOf(const std::string& text) {
  std::string words;
  for (size_t page = 0; page < text.size(); page = text.find('\f', page) + 1) {
    const size_t start = text.find(' ', page) + 1;
    words +=
        (words.empty() ? "" : "|") + text.substr(start, text.find_first_of(" \n", start) - start);
    if (text.find('\f', page) + 1 == text.size()) break;
  }
  return words;
}

// Another plug-in's edits through the object operations, of which no notification tells, change
// the words as any edit does, whatever was read before: they read as the saved file does.
TEST_F(DocWords, FollowEditsThatAnotherPlugInMakesThroughTheObjects) {
  WriteFile(Path("home/plugins/object_edits.so"), ReadFile(BuildDir() / "tests/object_edits.so"));
  Open(PdfBuilder(5));
  const std::string everyPage =
      "Array.from({length: numPages}, (_, p) => getPageNthWord(p, 1)).join('|')";
  // The page read before the edit is read again first, as its words are kept.
  const struct {
    std::string before;
    std::string edit;
    int page;
    std::string words;  // The page's, then every page's.
  } cases[] = {
      {"getPageNthWord(1, 1)", "giveNextContents(1)", 1, "3,1|3|3|4|5"},
      {"getPageNthWord(0, 1)", "dropFirstKid()", 0, "2,2|3|4|5"},
      // Once a change of pages has listed them.
      {"deletePages(4); " + everyPage + "; getPageNthWord(1, 1)", "dropFirstKid()", 1, "3,2|3|4"},
      {"deletePages(4); " + everyPage + "; getPageNthWord(2, 1)", "giveNextContents(2)", 2,
       "4,1|2|4|4"},
  };
  const std::string saved = Path("saved.pdf");
  for (const auto& [before, edit, page, words] : cases) {
    SCOPED_TRACE(before + "; " + edit);
    const ProcessResult run = Run({Document(), "-e",
                                   before + "; " + edit + "; getPageNthWord(" +
                                       std::to_string(page) + ", 1) + ',' + " + everyPage,
                                   "-o", saved});
    EXPECT_EQ(run.out, words + "\n") << run.err;
    EXPECT_EQ(SecondWordsOf(PdfText(saved)), words.substr(words.find(',') + 1));
  }
}

TEST_F(DocWords, SelectingAWordShowsItsPageAndScrollsToIt) {
  const std::string corner =
      "var q = getPageNthWordQuads(0, 3)[0], v = eval(viewState.toSource()); "
      "[pageNum, Math.round(v.pageViewX - q[0]), Math.round(v.pageViewY - q[1])]";
  Expect(
      {{"selectPageNthWord(1, 0, false); [pageNum, eval(viewState.toSource()).pageViewX]", "1,0"},
       {"selectPageNthWord(0, 3); " + corner, "0,0,0"},
       {"selectPageNthWord(1, 0, false); " + corner, "1,0,0"}});
}

TEST_F(DocWords, QuadsAreInUserSpaceOnTurnedPagesToo) {
  // Text starts at (72, 720) in 12-point type.
  const std::string corners =
      "var q = getPageNthWordQuads(%d, 0)[0]; "
      "[q.length, Math.round(q[0]), Math.round(q[1]), Math.round(q[4]), Math.round(q[5])]";
  const auto onPage = [&](int page) {
    std::string script = corners;
    script.replace(script.find("%d"), 2, std::to_string(page));
    return script;
  };
  // Cropped and turned pages, as read from the file and again after a change.
  Open(PdfBuilder(4)
           .Page(1, "/Rotate 90")
           .Page(2, "/Rotate 270 /CropBox [36 36 560 760]")
           .Page(3, "/Rotate 180 /CropBox [20 30 600 780]"));
  Expect({{onPage(0), "8,72,729,72,718"},
          {onPage(1), "8,72,729,72,718"},
          {onPage(2), "8,72,729,72,718"},
          {onPage(3), "8,72,729,72,718"},
          {"info.Title = 'New'; " + onPage(2), "8,72,729,72,718"},
          {onPage(3), "8,72,729,72,718"},
          // Coordinates come in single precision, as from any other PDF geometry.
          {"getPageNthWordQuads(0, 0)[0].filter(x => x !== Math.fround(x))", ""}});
}

TEST_F(DocWords, WordsFollowChangesOfThePages) {
  Expect({{"getPageNthWord(1, 0)", "Two"},
          {"deletePages(0); getPageNthWord(0, 0)", "Two"},
          {"movePage(0); getPageNthWord(0, 0) + getPageNthWord(1, 0)", "PageTwo"},
          {"newPage(0); getPageNumWords(0)", "0"}});
}

TEST_F(DocWords, ListingWordsNeedsTheirPermission) {
  Open(PdfBuilder(2).Encrypt("", "owner", {"--extract=n"}));
  Expect({{"getPageNthWord(0, 0)", Throws("NotAllowedError")},
          {"getPageNumWords(0)", "2"},
          {"requestPermission('Document', 'Copy')", "-1"},
          {"requestPermission('1', '7')", "0"}});
}

TEST_F(DocWords, PermissionNamesAndNumbers) {
  Expect({{"requestPermission('Page', 'Modify')", "0"},
          {"requestPermission('2', '4')", "0"},
          {"requestPermission('page', 'Modify')", Throws("RaiseError")},
          {"requestPermission('10', 'Modify')", Throws("RaiseError")},
          {"requestPermission('Page', '29')", Throws("RaiseError")},
          {"requestPermission('Page', 'Modify', 'Other')", Throws("RaiseError")}});
}

// Every page's words, stripped or as they stand, hold the letters and digits that pdftotext shows
// on that page, in its order: the two may split words and lines differently, but nothing is lost,
// added or moved to another page.
TEST_F(DocWords, EveryWordOfARealManual) {
  const std::string manual = "/usr/share/doc/libtasn1-doc/libtasn1.pdf";
  const ProcessResult run =
      Run({manual, "-e",
           "var pages = []; for (var p = 0; p < numPages; p++) {"
           "  var stripped = '', standing = '';"
           "  for (var i = 0, n = getPageNumWords(p); i < n; i++) {"
           "    stripped += getPageNthWord(p, i); standing += getPageNthWord(p, i, false);"
           "  }"
           "  pages.push(stripped.replace(/[^A-Za-z0-9]/g, '') + ' ' +"
           "             standing.replace(/[^A-Za-z0-9]/g, ''));"
           "} pages.join('\\n')"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::string expected;
  std::string page;
  for (const char c : PdfText(manual)) {
    if (c == '\f') {
      expected += page + ' ' + page + '\n';
      page.clear();
    } else if (std::isalnum(static_cast<unsigned char>(c))) {
      page += c;
    }
  }
  EXPECT_EQ(run.out, expected);
  EXPECT_GT(expected.size(), 100'000u);
}

}  // namespace
