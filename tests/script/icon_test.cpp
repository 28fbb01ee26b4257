// The named icons of documents, as scripts make, store and import them.
#include <gmock/gmock.h>

#include "support/script_test.h"

namespace {

using testing::HasSubstr;

// Runs tables of script expressions against expected result text, then looks at what reached the
// saved PDF. A test opens or writes its input first, since the scripts name files by path. Expect
// runs the rows in order in one script context, so a variable or icon made in one row is there for
// the next, and "-o" saves the document as the last row left it. SavedTree and qpdf's JSON then
// show whether names, boxes and drawing were stored as meant.
class Icons : public ScriptTest {
 protected:
  // The icon tree's entries as qpdf writes them out.
  std::string SavedTree(const std::string& path) const {
    // Object streams are turned off because strings inside them could not be found by a text
    // search. The QDF form also puts each array element on its own line, which the /BBox check
    // relies on.
    return RunProgram({"qpdf", "--qdf", "--object-streams=disable", path, "-"}).out;
  }
};

TEST_F(Icons, MadeStoredAndRemoved) {
  // Array results are joined by commas and null becomes nothing, so the lookup of 'none' shows as
  // the gap in "true,,blank". Deleting an unknown name is no error. After 'blank' is removed only
  // index 0 is left, so getNthIconName(1) throws.
  Expect(
      {
          {"[icons === null, numIcons]", "true,0"},
          {"var red = createIcon('1 0 0 rg 0 0 20 10 re f', 20); addIcon('Röt', red);"
           "var blank = createIcon({cStream: '', nHeight: 5}); String(blank)",
           "[object Icon]"},
          {"addIcon('blank', blank); [icons.map(String), numIcons, getNthIconName(), "
           "getNthIconName(1)]",
           R"([object Icon="Röt"],[object Icon="blank"],2,Röt,blank)"},
          {"[getIcon('Röt') === red, getIcon('none'), blank.name]", "true,,blank"},
          {"removeIcon('blank'); deleteIcon('none'); icons.map(String)", R"([object Icon="Röt"])"},
          {"getNthIconName(1)", Throws("TypeError", "nIndex")},
          {"addIcon('x', {})", Throws("TypeError", "oIcon")},
          {"addIcon('x', this)", Throws("TypeError", "oIcon")},
      },
      {"-o", Path("out.pdf")});
  ExpectValidPdf(Path("out.pdf"));
  const std::string saved = SavedTree(Path("out.pdf"));
  // "Röt" with one byte for each character: 52 is R, f6 is ö, 74 is t.
  EXPECT_THAT(saved, HasSubstr("<52f674>"));
  // The box of the red icon: its width is the 20 given, and its height 100, as none was given. The
  // rectangle drawn, 20 by 10, does not shrink it.
  EXPECT_THAT(saved, HasSubstr("/BBox [\n    0\n    0\n    20\n    100\n  ]"));
  // "blank" in UTF-16BE after a byte-order mark, a spelling that must not be left after the
  // removal.
  EXPECT_THAT(saved, testing::Not(HasSubstr("<feff0062006c0061006e006b>")));
}

TEST_F(Icons, KeyOfAnotherProgramIsFoundAndReplaced) {
  PdfBuilder pdf;
  const std::string form = pdf.AddStream("", "/Type /XObject /Subtype /Form /BBox [0 0 1 1]");
  // The second entry leads to a string instead of a form. It still counts in numIcons and
  // icons.length, but icons[1] and getIcon('text') give null, hence the two empty places in the
  // expected text.
  pdf.Names("/AP << /Names [(old) " + form + " (text) (not an icon)] >>");
  Open(pdf);
  Expect({{"[numIcons, icons.length, icons[1], String(getIcon('old')), getIcon('text')]",
           R"(2,2,,[object Icon="old"],)"},
          {"addIcon('old', createIcon('')); numIcons", "2"}},
         {"-o", Path("out.pdf")});
  const std::string saved = SavedTree(Path("out.pdf"));
  // The new icon must take over the key as the file spelled it. A second key spelling "old" in
  // UTF-16 would leave two entries for one name.
  EXPECT_THAT(saved, HasSubstr("(old)"));
  EXPECT_THAT(saved, testing::Not(HasSubstr("<feff006f006c0064>")));
}

TEST_F(Icons, ImportedFromAPageOfAFile) {
  const std::string other = Path("other.pdf");
  PdfBuilder(2).Write(other);
  // Pages count from 0, so of two pages 1 is the last and gives 0, while 2 gives -2. A file that
  // cannot be found gives -1, and a call without a path 1.
  Expect({
      {"[importIcon('p', '" + other + "', 1), importIcon('q', '" + other +
           "', 2), importIcon('r', '/nonexistent.pdf'), importIcon('s')]",
       "0,-2,-1,1"},
      {"icons.map(String)", R"([object Icon="p"])"},
  });
  ExpectInDocument({{"importIcon('p', '" + other + "')", Throws("NotAllowedError")},
                    {"removeIcon('p'); numIcons", "0"}});
}

// The icon draws what the page shows: its crop box, upright, bracketed so that the page's state
// stays its own, and nothing that other readers would not draw.
TEST_F(Icons, ImportedPageIsItsCropBoxUpright) {
  const std::string other = Path("other.pdf");
  PdfBuilder pdf(1);
  // The crop box's centre is (250, 200), and the expected matrix moves it to the origin: 200 *
  // 0.99998 - 199.99695 is 0 but for rounding. The second /Contents element is a string, no
  // stream, so its larger rectangle must not turn up in the icon.
  pdf.Page(0, "/MediaBox [0 0 600 400] /CropBox [100 50 400 350] /Rotate 90 /Contents [" +
                  pdf.AddStream("0 0 1 rg 0 0 600 400 re f") + " (0 0 1000 1000 re f)]");
  pdf.Write(other);
  Expect({{"importIcon('page', '" + other + "')", "0"}}, {"-o", Path("out.pdf")});
  ExpectValidPdf(Path("out.pdf"));
  const std::string json = Path("icon.json");
  ASSERT_EQ(RunProgram({"qpdf", "--json", "--json-stream-data=inline", "--decode-level=all",
                        Path("out.pdf"), json})
                .status,
            0);
  // The one form of the file: its box, its matrix and what it draws.
  const std::string form =
      RunProgram({"jq", "-r",
                  ".qpdf[1][] | .stream? | select(. != null and .dict[\"/Name\"] == \"/FRM\") | "
                  "[(.dict[\"/BBox\"], .dict[\"/Matrix\"] // [] | map(tostring) | join(\" \")), "
                  "(.data | @base64d)] | join(\"|\")",
                  json})
          .out;
  // Turned a quarter clockwise about the crop box's centre, in 16.16 fixed-point steps.
  EXPECT_EQ(form,
            "100 50 400 350|0 -0.99998 0.99998 0 -199.99695 249.99619|"
            "q\n0 0 1 rg 0 0 600 400 re f\nQ\n\n");
}

// A page that may not be copied gives no icon, and nothing is stored.
TEST_F(Icons, PageThatMayNotBeCopiedStoresNothing) {
  const std::string locked = Path("locked.pdf");
  PdfBuilder(1).Encrypt("", "owner", {"--extract=n"}).Write(locked);
  const std::string other = Path("other.pdf");
  PdfBuilder(1).Write(other);
  // A page outside the file, 1 or -1 where there is only page 0, gives the same -2 as the locked
  // file.
  Expect({{"[importIcon('a', '" + locked + "'), importIcon('b', '" + other +
               "', 1), importIcon('c', '" + other + "', -1), numIcons]",
           "-2,-2,-2,0"}});
}

TEST_F(Icons, IconOfAnotherDocumentIsCopiedAndOfAClosedOneRefused) {
  const std::string other = Path("other.pdf");
  PdfBuilder().Script("keep", "global.icon = createIcon('0 g'); global.other = this").Write(other);
  // The first script must run while the other document is open; the second closes it before using
  // its icon. Adding stores a copy, so the objects differ, yet the icon passed in takes the name
  // 'copy' too. The preference lets one document read the globals that another one set.
  const ProcessResult run = Run({other, Document(), "-e",
                                 "addIcon('copy', global.icon);"
                                 "[getIcon('copy') === global.icon, global.icon.name, numIcons]",
                                 "-e", "global.other.closeDoc(true); addIcon('dead', global.icon)",
                                 "--pref", "JSPrefs/EnableGlobalSecurity=false"});
  EXPECT_EQ(run.out, "false,copy,1\n");
  EXPECT_THAT(run.err, HasSubstr("DeadObjectError"));
}

}  // namespace
