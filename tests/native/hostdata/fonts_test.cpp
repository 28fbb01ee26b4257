// The font builder: the store, encodings, CJK descendants, and font dictionaries from the store
// and from the system's fonts, read back by other programs.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>

#include "core/folders.h"
#include "fonts/system_fonts.h"
#include "foundation/host_error.h"
#include "hostdata/cos/dictionaries.h"
#include "hostdata/fonts/cjk_fonts.h"
#include "hostdata/fonts/content_fonts.h"
#include "hostdata/fonts/encodings.h"
#include "hostdata/fonts/font_dictionaries.h"
#include "hostdata/fonts/font_names.h"
#include "hostdata/fonts/font_store.h"
#include "pdf/document.h"
#include "support/files.h"
#include "support/pdf_builder.h"
#include "support/process.h"
#include "tezra/host/application.h"
#include "tezra/host/content_inspector.h"
#include "tezra/host/document.h"
#include "tezra/host/utility.h"

namespace {

// Fonts and encodings are built into the resources of a one-page PDF, and the result is checked
// twice: through the host's object calls, and by saving the file and letting qpdf, pdffonts and
// pdftotext read it. Short helpers turn names into atoms and read values out of objects. The font
// store is shared by the whole process and is filled once until FontTerm drops it, so a test that
// adds or removes font files calls FontTerm to have them noticed. The tests after the fixture's
// own need no document: they cover name conversions, the name cache and the system's fonts.
QSAtom Atom(const char* text) { return HostKernel_AtomFromString(text); }
std::string Text(QSAtom atom) { return HostKernel_AtomToString(atom); }
CosObj Get(CosObj object, const char* key) { return HostObjects_DictGet(object, Atom(key)); }
std::string NameOf(CosObj object) { return Text(HostObjects_GetNameValue(object)); }
int32_t IntegerOf(CosObj object) { return HostObjects_GetIntegerValue(object); }

// The PDF syntax of a direct object, enough to compare arrays of numbers and names.
std::string Syntax(CosObj object) {
  // Arrays are written by recursion, so the nested lists of a width array come out as well. Reals,
  // strings and dictionaries become "?", which makes a comparison with real syntax fail.
  switch (HostObjects_GetType(object)) {
    case CosType::kInteger:
      return std::to_string(IntegerOf(object));
    case CosType::kName:
      return "/" + NameOf(object);
    case CosType::kArray: {
      std::string text = "[";
      for (int32_t index = 0; index < HostObjects_ArrayLength(object); ++index) {
        text += (index ? " " : "") + Syntax(HostObjects_ArrayGet(object, index));
      }
      return text + "]";
    }
    default:
      return "?";
  }
}

class Fonts : public testing::Test {
 protected:
  // Opens a new one-page file and puts an empty dictionary in place of the page's Resources. The
  // tests go on filling that dictionary through resources_, and what they add reaches the page.
  Fonts() {
    // The fallback files that some tests lay down go beside an application folder of this test's
    // own, which leads to the shared one, so that tests running at the same time never find each
    // other's.
    std::filesystem::create_directory(application_ / "share");
    std::filesystem::create_directory_symlink(sharedApplication_, application_ / "share/tezra");
    host::SetFolders(application_ / "share/tezra", host::UserFolder());
    PdfBuilder(1).Write(path_);
    doc_ = host::OpenDocument(path_, PasswordPrompt::kNever);
    objects_ = HostDocument_GetCosDocument(doc_);
    page_ = HostDocument_AcquirePage(doc_, 0);
    resources_ = HostObjects_NewDict(objects_, kDirect);
    HostObjects_DictPut(HostDocument_PageGetObject(page_), Atom("Resources"), resources_);
  }
  // The page is released before its document is closed. The shared application folder is set again
  // at the end, because the one of this test vanishes with its temporary folder.
  ~Fonts() override {
    HostDocument_ReleasePage(page_);
    host::CloseRemainingDocuments();
    host::SetFolders(sharedApplication_, host::UserFolder());
  }

  // Shows the text in the font of that resource name on the page, saves, and answers what other
  // programs see.
  ProcessResult Show(const char* name, const std::string& shown) {
    // The name goes into the content as PDF syntax, so a space in it has to be passed as #20. The
    // shown text is a whole operand with its own delimiters, (..) for characters or <..> for
    // hexadecimal codes.
    const std::string content = std::string("BT /") + name + " 24 Tf 72 700 Td " + shown + " Tj ET";
    const QSStm data = HostUtility_OpenMemoryStream(content.data(), content.size());
    const CosObj stream =
        HostObjects_NewStream(objects_, data, CosStreamForm::kDecoded, HostObjects_NewNull());
    // The stream object is complete by now, so its source can be closed before the save.
    HostUtility_CloseStream(data);
    HostObjects_DictPut(HostDocument_PageGetObject(page_), Atom("Contents"), stream);
    // Without a path the document is saved over the file it was opened from, which is the one the
    // programs below read.
    HostDocument_Save(doc_, PDSaveFlags::kNone, nullptr, nullptr);
    // qpdf ends with another status for warnings as well as for errors, so 0 demands a file
    // without either.
    EXPECT_EQ(RunProgram({"qpdf", "--check", path_}).status, 0);
    return RunProgram({"pdffonts", path_});
  }

  // Reads the file on disk, so it sees only what Show has saved.
  std::string TextOfPage() { return RunProgram({"pdftotext", path_, "-"}).out; }

  // Initialised before the constructor's body changes the application folder, so it keeps the
  // shared one for the destructor to restore.
  const std::filesystem::path sharedApplication_ = host::ApplicationFolder();
  TempFolder application_;
  TempFolder folder_;
  // Built from folder_, and therefore declared after it.
  const std::string path_ = folder_ / "fonts.pdf";
  PDDoc doc_;
  CosDoc objects_;
  PDPage page_;
  CosObj resources_;
};

TEST_F(Fonts, TheStoreKnowsTheBaseFontsAndTheInstalledCjkOnes) {
  // Without any CJK font file the store holds just the 14 base fonts, at the indexes 0 to 13.
  EXPECT_EQ(FontStoreGetNumFonts(), 14);
  EXPECT_EQ(Text(FontStoreGetNthFontName(0)), "Cour");
  EXPECT_EQ(FontStoreGetNthFontName(14), kNullAtom);
  // A CJK name is recognised as such even while its font is not installed; only its type says that
  // it is missing.
  EXPECT_EQ(FontGetType(Atom("KaGo")), FontType::kNone);
  EXPECT_TRUE(isBaseCID(Atom("KaGo")));
  EXPECT_FALSE(isBase14(Atom("KaGo")));
  EXPECT_EQ(Text(FontGetAbbrevNameEx(Atom("HeiseiKakuGo-W5-UniJIS-UCS2-H"))), "KaGo");
  // A name that the store does not know comes back unchanged as its own base name, but has no name
  // for the user interface.
  EXPECT_EQ(Text(FontGetBaseName(Atom("Nothing"))), "Nothing");
  char buffer[64];
  EXPECT_EQ(FontGetUIName(Atom("Nothing"), buffer, sizeof buffer), nullptr);
  EXPECT_STREQ(FontGetUIName(Atom("ZaDb"), buffer, sizeof buffer), "Vantor Pi");
  EXPECT_STREQ(FontGetLanguage(Atom("Helv")), "ENU");
  EXPECT_STREQ(FontGetLanguage(Atom("Helvetica")), "ENU");
  EXPECT_EQ(Text(GetDescendantFontName(Atom("MSung-Light-UniCNS-UCS2-H"))), "MSung-Light");

  // Both Japanese files add each Japanese font once.
  CQSPathName root;
  root.initSpecialFolder(QVSpecialCategory::kApplication, QVSpecialFolder::kRoot, false);
  const std::filesystem::path cidFonts =
      std::filesystem::path(root.getParent().diPath()) / "Resource/CIDFont";
  // The files may be empty: their presence alone is what adds the fonts.
  for (const char* file : {kJapaneseGothicFile, kJapaneseMinchoFile, kKoreanFile}) {
    WriteFile(cidFonts / file, "");
  }
  // The count is still that of the store filled earlier. After FontTerm the files are looked for
  // again, which adds two Japanese and two Korean fonts to the 14 and gives 18.
  EXPECT_EQ(FontStoreGetNumFonts(), 14);
  FontTerm();
  EXPECT_EQ(FontStoreGetNumFonts(), 18);
  // The files can go already, as the store keeps what it found until the next FontTerm.
  std::filesystem::remove_all(cidFonts.parent_path());
  EXPECT_EQ(FontGetType(Atom("KaGo")), FontType::kJapanese);
  EXPECT_STREQ(FontGetLanguage(Atom("HyGo")), "KOR");
  CQSText name;
  EXPECT_TRUE(FontGetUINameQSText(Atom("KaMi"), name.ensure()));
  EXPECT_EQ(name.Utf8(), "Heisei Mincho");

  const CosObj font = FontNew(resources_, Atom("KaGo"));
  EXPECT_EQ(NameOf(Get(font, "Subtype")), "Type0");
  EXPECT_EQ(NameOf(Get(font, "Encoding")), "UniJIS-UCS2-H");
  // The encoding UniJIS-UCS2-H takes two bytes for each character, so these are the two hiragana
  // U+3042 and U+3044.
  EXPECT_EQ(Show("KaGo", "<30423044>").status, 0);
  // Now the store is filled without the files, and the font can no longer be made.
  FontTerm();
  EXPECT_FALSE(HostObjects_GetType(FontNew(resources_, Atom("KaGo"))) == CosType::kDict);
}

// Every row of the store, read back through each way of asking, with all fallback files present.
TEST_F(Fonts, EveryFontOfTheStoreAnswersByBothNames) {
  using enum FontType;
  // An empty descendant marks a base font. For the CJK rows the full name is the descendant's name
  // followed by that of the CMap, as in HeiseiKakuGo-W5 and UniJIS-UCS2-H.
  const struct {
    const char *full, *abbreviation;
    FontType type;
    const char *uiName, *language, *descendant;
  } rows[] = {
      {"Courier", "Cour", kLatin, "Courier", "ENU", ""},
      {"Courier-Oblique", "CoOb", kLatin, "Courier Oblique", "ENU", ""},
      {"Courier-Bold", "CoBo", kLatin, "Courier Bold", "ENU", ""},
      {"Courier-BoldOblique", "CoBO", kLatin, "Courier Bold-Oblique", "ENU", ""},
      {"Helvetica", "Helv", kLatin, "Helvetica", "ENU", ""},
      {"Helvetica-Oblique", "HeOb", kLatin, "Helvetica Oblique", "ENU", ""},
      {"Helvetica-Bold", "HeBo", kLatin, "Helvetica Bold", "ENU", ""},
      {"Helvetica-BoldOblique", "HeBO", kLatin, "Helvetica Bold-Oblique", "ENU", ""},
      {"Times-Roman", "TiRo", kLatin, "Times Roman", "ENU", ""},
      {"Times-Italic", "TiIt", kLatin, "Times Italic", "ENU", ""},
      {"Times-Bold", "TiBo", kLatin, "Times Bold", "ENU", ""},
      {"Times-BoldItalic", "TiBI", kLatin, "Times Bold-Italic", "ENU", ""},
      {"Symbol", "Symb", kSymbol, "Symbol", "ENU", ""},
      {"ZapfDingbats", "ZaDb", kSymbol, "Vantor Pi", "ENU", ""},
      {"HeiseiKakuGo-W5-UniJIS-UCS2-H", "KaGo", kJapanese, "Heisei Kakugo", "JPN",
       "HeiseiKakuGo-W5"},
      {"HeiseiMin-W3-UniJIS-UCS2-H", "KaMi", kJapanese, "Heisei Mincho", "JPN", "HeiseiMin-W3"},
      {"MHei-Medium-UniCNS-UCS2-H", "MHei", kTraditionalChinese, "MHei Medium", "CHT",
       "MHei-Medium"},
      {"MSung-Light-UniCNS-UCS2-H", "MSun", kTraditionalChinese, "MSung Light", "CHT",
       "MSung-Light"},
      {"STSong-Light-UniGB-UCS2-H", "STSo", kSimplifiedChinese, "STSong Light", "CHS",
       "STSong-Light"},
      {"HYSMyeongJo-Medium-UniKS-UCS2-H", "HySm", kKorean, "HYSMyeongJo Medium", "KOR",
       "HYSMyeongJo-Medium"},
      {"HYGoThic-Medium-UniKS-UCS2-H", "HyGo", kKorean, "HYGoThic Medium", "KOR",
       "HYGoThic-Medium"},
  };
  CQSPathName root;
  root.initSpecialFolder(QVSpecialCategory::kApplication, QVSpecialFolder::kRoot, false);
  const std::filesystem::path cidFonts =
      std::filesystem::path(root.getParent().diPath()) / "Resource/CIDFont";
  for (const char* file : {kJapaneseGothicFile, kJapaneseMinchoFile, kTraditionalChineseFile,
                           kSimplifiedChineseFile, kKoreanFile}) {
    WriteFile(cidFonts / file, "");
  }
  FontTerm();
  // 14 base fonts and 7 CJK ones. The loop below reads the store by the index of the row, so a
  // wrong count stops the test here.
  ASSERT_EQ(FontStoreGetNumFonts(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const auto& row = rows[i];
    const bool cjk = row.descendant[0] != 0;
    char buffer[64];
    // The base fonts come first, in this order; the others in the order that their files are found.
    if (!cjk) {
      EXPECT_EQ(Text(FontStoreGetNthFontName(static_cast<uint16_t>(i))), row.abbreviation);
    }
    // All answers for a row are compared as one value, in the order of the table's columns,
    // followed by the two questions about its kind. Just one of those may be true for a row.
    EXPECT_EQ(
        std::tuple(Text(FontGetBaseName(Atom(row.abbreviation))),
                   Text(FontGetAbbrevNameEx(Atom(row.full))), FontGetType(Atom(row.abbreviation)),
                   std::string(FontGetUIName(Atom(row.abbreviation), buffer, sizeof buffer)),
                   std::string(FontGetLanguage(Atom(row.abbreviation))),
                   isBase14(Atom(row.abbreviation)), isBaseCID(Atom(row.abbreviation))),
        std::tuple(std::string(row.full), std::string(row.abbreviation), row.type,
                   std::string(row.uiName), std::string(row.language), !cjk, cjk))
        << row.abbreviation;
    if (cjk) {
      EXPECT_EQ(Text(GetDescendantFontName(Atom(row.full))), row.descendant);
    }
  }
  std::filesystem::remove_all(cidFonts.parent_path());
  // Drops the CJK fonts from the store, so that tests run later in this process do not find fonts
  // whose files are gone.
  FontTerm();
}

TEST_F(Fonts, EncodingsAreMadeOncePerResources) {
  const CosObj pdfDoc = EncodingNew(resources_, Atom("PDFDocEncoding"));
  const CosObj differences = Get(pdfDoc, "Differences");
  // In a Differences array a number sets the code of the name after it, and further names take the
  // codes that follow. So the first two entries give code 24 the glyph breve.
  EXPECT_EQ(HostObjects_ArrayLength(differences), 140);
  EXPECT_EQ(Syntax(HostObjects_ArrayGet(differences, 0)), "24");
  EXPECT_EQ(Syntax(HostObjects_ArrayGet(differences, 1)), "/breve");
  EXPECT_FALSE(HostObjects_DictKnown(pdfDoc, Atom("BaseEncoding")));
  // PDFDocEncoding has no ToUnicode map here, and the answer is a null object and not an error.
  EXPECT_EQ(HostObjects_GetType(ToUnicodeNew(resources_, Atom("PDFDocEncoding"))), CosType::kNull);

  const CosObj western = EncodingGetOrNew(resources_, Atom("WinCP1252"));
  EXPECT_EQ(NameOf(Get(western, "BaseEncoding")), "WinAnsiEncoding");
  // Only five codes differ from WinAnsiEncoding, none of them next to another, so each name has
  // its own number before it.
  EXPECT_EQ(Syntax(Get(western, "Differences")),
            "[160 /nbspace 173 /sfthyphen 175 /overscore 181 /mu1 183 /middot]");
  // The second request finds the encoding in the resources and returns the same object.
  EXPECT_TRUE(HostObjects_Equal(EncodingGetOrNew(resources_, Atom("WinCP1252")), western));
  // The two names stand side by side without a number, so they belong to consecutive codes, E0 and
  // E1 in this code page.
  const std::string greek = Syntax(Get(EncodingNew(resources_, Atom("WinCP1253")), "Differences"));
  EXPECT_NE(greek.find("/upsilondieresistonos /alpha"), std::string::npos);

  const CosObj map = ToUnicodeGetOrNew(resources_, Atom("WinCP1252"));
  EXPECT_EQ(Syntax(Get(map, "Filter")), "[/FlateDecode]");
  EXPECT_TRUE(HostObjects_Equal(ToUnicodeGetOrNew(resources_, Atom("WinCP1252")), map));
  const QSStm stream = HostObjects_OpenStream(map, CosStreamForm::kDecoded);
  std::string text(4096, '\0');
  // The item size is 1, so the count returned is in bytes and cuts the buffer down to the text
  // that was read.
  text.resize(HostUtility_ReadStream(text.data(), 1, text.size(), stream));
  HostUtility_CloseStream(stream);
  EXPECT_NE(text.find("/Registry (WinCP1252)\n/Ordering (WinCP1252)"), std::string::npos);
  // The ranges leave out 81 and 8D, to which the code page gives no character.
  EXPECT_NE(text.find("5 begincodespacerange\n<20> <80>\n<82> <8C>\n<8E> <8E>\n"),
            std::string::npos);
  // Code 7F maps to U+2022, the bullet, which splits it from the plain run 20 to 7E.
  EXPECT_NE(text.find("26 beginbfrange\n<20> <7E> <0020>\n<7F> <7F> <2022>\n"), std::string::npos);
  // From A0 on the code page agrees with Unicode, so one range covers 96 codes.
  EXPECT_NE(text.find("<A0> <FF> <00A0>\nendbfrange\n"), std::string::npos);

  EXPECT_EQ(HostObjects_GetType(EncodingNew(resources_, Atom("WinCP1254"))), CosType::kNull);
  EXPECT_EQ(HostObjects_GetType(ToUnicodeNew(resources_, Atom("WinCP1254"))), CosType::kNull);
  EncodingDelete(resources_, Atom("WinCP1252"));
  EXPECT_EQ(HostObjects_GetType(EncodingGet(resources_, Atom("WinCP1252"))), CosType::kNull);
  const CosObj bare = HostObjects_NewDict(objects_, kDirect);
  // Deleting from resources without an Encoding dictionary must not create one.
  EncodingDelete(bare, Atom("WinCP1252"));
  EXPECT_FALSE(HostObjects_DictKnown(bare, Atom("Encoding")));
}

// What a ToUnicode CMap of one-byte codes maps the code to, read as a PDF reader would; -1 for
// none. Also the counts of its codespace ranges and of its bfranges.
struct CMapReading {
  int codespaces = 0;
  int bfranges = 0;
  // Stays -1 unless some range holds the code; the first range that does is kept.
  int mapped = -1;
};

// Goes through the text line by line and keeps a pointer to the counter of the section it is in,
// or null between sections. Only lines that start with "<" inside a section are counted, so the
// rest of the CMap has no effect.
CMapReading ReadCMap(const std::string& text, unsigned code) {
  CMapReading reading;
  std::istringstream lines(text);
  int* counting = nullptr;
  for (std::string line; std::getline(lines, line);) {
    // Compares the end of the line, because the number of entries stands before the keyword, as in
    // "5 begincodespacerange".
    if (line.ends_with("begincodespacerange")) {
      counting = &reading.codespaces;
    } else if (line.ends_with("beginbfrange")) {
      counting = &reading.bfranges;
    } else if (line.starts_with("end")) {
      counting = nullptr;
    } else if (counting && line.starts_with("<")) {
      ++*counting;
      unsigned low = 0, high = 0, first = 0;
      if (counting == &reading.bfranges &&
          std::sscanf(line.c_str(), "<%x> <%x> <%x>", &low, &high, &first) == 3 && low <= code &&
          code <= high && reading.mapped < 0) {
        // A range maps its low code to the first character and counts up from there. With <20>
        // <7E> <0020>, code 41 gives 0x20 + 0x41 - 0x20 = 0x41.
        reading.mapped = static_cast<int>(first + code - low);
      }
    }
  }
  return reading;
}

// The character of a code in the code page, as the system's converter has it; -1 for none.
int SystemCharacter(const char* codePage, unsigned code) {
  // This form of UTF-16 has a fixed byte order and writes no byte order mark, so the output holds
  // nothing but the character.
  const iconv_t converter = iconv_open("UTF-16BE", codePage);
  // A converter that is missing gives -2, which differs from the -1 of an unmapped code, so it
  // cannot pass for agreement with the CMap.
  if (converter == reinterpret_cast<iconv_t>(-1)) return -2;
  char in = static_cast<char>(code);
  unsigned char out[4] = {};
  char* from = &in;
  char* to = reinterpret_cast<char*>(out);
  size_t inLeft = 1, outLeft = sizeof out;
  const size_t done = iconv(converter, &from, &inLeft, &to, &outLeft);
  iconv_close(converter);
  // A character of the basic plane fills two of the four bytes. Any other amount counts as no
  // character.
  if (done == static_cast<size_t>(-1) || outLeft != 2) return -1;
  // Joins the high and the low byte: 80 in CP1252 comes out as 20 AC, which gives 0x20AC.
  return out[0] << 8 | out[1];
}

// Every table as a reader sees it: how many ranges, and every code as the code page has it, but
// for 7F, the control character that WinAnsiEncoding draws as a bullet.
TEST_F(Fonts, EveryCodePageMapsItsCodesBack) {
  struct Case {
    const char* name;
    const char* codePage;
    int codespaces, bfranges;
  };
  const Case kCases[] = {
      {"WinCP1250", "CP1250", 6, 100},
      {"WinCP1251", "CP1251", 2, 54},
      {"WinCP1252", "CP1252", 5, 26},
      {"WinCP1253", "CP1253", 10, 30},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const CosObj map = ToUnicodeNew(resources_, Atom(c.name));
    const QSStm stream = HostObjects_OpenStream(map, CosStreamForm::kDecoded);
    std::string text(1 << 14, '\0');
    text.resize(HostUtility_ReadStream(text.data(), 1, text.size(), stream));
    HostUtility_CloseStream(stream);
    // The counts do not depend on the code asked for, so one reading serves for them and for the
    // mapping of 7F.
    const CMapReading reading = ReadCMap(text, 0x7F);
    EXPECT_EQ(reading.codespaces, c.codespaces);
    EXPECT_EQ(reading.bfranges, c.bfranges);
    EXPECT_EQ(reading.mapped, 0x2022);
    // The number written before the keyword must match the entries counted, as readers may rely on
    // it.
    EXPECT_NE(text.find(std::to_string(c.bfranges) + " beginbfrange\n"), std::string::npos);
    for (unsigned code = 0x20; code <= 0xFF; ++code) {
      if (code == 0x7F) continue;
      // Codes that the code page leaves open are compared too: both sides then give -1, so a
      // mapping too many fails like one that is missing.
      EXPECT_EQ(ReadCMap(text, code).mapped, SystemCharacter(c.codePage, code)) << std::hex << code;
    }
  }
}

TEST_F(Fonts, CjkDescendantsCarryDescriptorsAndWidths) {
  // Each maker returns the DescendantFonts array, whose first element is the CIDFont dictionary
  // that is checked.
  const auto descendant = [&](auto maker, const char* name) {
    return HostObjects_ArrayGet(maker(resources_, Atom(name)), 0);
  };
  const CosObj gothic = descendant(NewJapan1DescendantFonts, "HeiseiKakuGo-W5-UniJIS-UCS2-H");
  EXPECT_EQ(NameOf(Get(gothic, "BaseFont")), "HeiseiKakuGo-W5");
  EXPECT_EQ(NameOf(Get(gothic, "Subtype")), "CIDFontType0");
  // The array mixes two forms: "1 2 278" gives the CIDs 1 to 2 the width 278, while "3 [355]"
  // lists widths one by one from CID 3. CIDs not named here take the DW of 1000.
  EXPECT_EQ(Syntax(Get(gothic, "W")),
            "[1 2 278 3 [355] 4 5 556 230 [556] 231 632 500 8718 8719 500]");
  EXPECT_EQ(IntegerOf(Get(gothic, "DW")), 1000);
  EXPECT_EQ(IntegerOf(Get(Get(gothic, "CIDSystemInfo"), "Supplement")), 2);
  EXPECT_TRUE(HostObjects_DictKnown(Get(Get(gothic, "FontDescriptor"), "Style"), Atom("Panose")));

  const std::string song =
      Syntax(Get(descendant(NewGB1DescendantFonts, "STSong-Light-UniGB-UCS2-H"), "W"));
  EXPECT_TRUE(song.ends_with("7714 [723] 7715 [1000] 7716 [500]]")) << song;
  // Both fonts come from the same maker, but each must get the bounding box of its own.
  EXPECT_EQ(Syntax(Get(Get(descendant(NewCNS1DescendantFonts, "MHei-Medium-UniCNS-UCS2-H"),
                           "FontDescriptor"),
                       "FontBBox")),
            "[-45 -250 1015 887]");
  EXPECT_EQ(Syntax(Get(Get(descendant(NewCNS1DescendantFonts, "MSung-Light-UniCNS-UCS2-H"),
                           "FontDescriptor"),
                       "FontBBox")),
            "[-160 -249 1015 888]");
  const CosObj korean = descendant(NewKorea1DescendantFonts, "HYGoThic-Medium-UniKS-UCS2-H");
  EXPECT_EQ(NameOf(Get(korean, "BaseFont")), "HYGoThic-Medium");
  // The Style dictionary exists for this font too, but without the Panose entry that the Japanese
  // one has.
  EXPECT_FALSE(HostObjects_DictKnown(Get(Get(korean, "FontDescriptor"), "Style"), Atom("Panose")));
}

TEST_F(Fonts, AStoreFontShowsItsText) {
  const CosObj helvetica = FontNew(resources_, Atom("Helv"));
  EXPECT_EQ(NameOf(Get(helvetica, "Subtype")), "Type1");
  EXPECT_EQ(NameOf(Get(helvetica, "BaseFont")), "Helvetica");
  EXPECT_TRUE(HostObjects_IsIndirect(helvetica));
  const CosObj times = FontGetOrNew(resources_, Atom("TiRo"));
  // Fonts in the same resources share one encoding object instead of each having its own.
  EXPECT_TRUE(HostObjects_Equal(Get(times, "Encoding"), Get(helvetica, "Encoding")));
  EXPECT_TRUE(HostObjects_Equal(FontGetOrNew(resources_, Atom("TiRo")), times));
  // A symbol font keeps the encoding built into it, so none is written.
  EXPECT_FALSE(HostObjects_DictKnown(FontNew(resources_, Atom("ZaDb")), Atom("Encoding")));
  EXPECT_EQ(HostObjects_GetType(FontNew(resources_, Atom("No Such Font"))), CosType::kNull);
  // The failed request must not leave an entry behind in the Font dictionary.
  EXPECT_FALSE(HostObjects_DictKnown(Get(resources_, "Font"), Atom("No Such Font")));

  // The octal codes are those of PDFDocEncoding: 374 is ü, 337 is ß and 200 is the bullet.
  // WinAnsiEncoding has the euro sign at 200, so the text read back also shows which encoding is
  // in force.
  const ProcessResult fonts = Show("Helv", "(Gr\\374\\337e \\200 100)");
  EXPECT_NE(fonts.out.find("Helvetica"), std::string::npos) << fonts.out;
  EXPECT_NE(TextOfPage().find("Grüße • 100"), std::string::npos) << TextOfPage();
  FontDelete(resources_, Atom("ZaDb"));
  EXPECT_FALSE(HostObjects_DictKnown(Get(resources_, "Font"), Atom("ZaDb")));
}

TEST_F(Fonts, ASystemFontIsEmbeddedAndShowsItsText) {
  // The name is not one of the store's, so the font comes from the system.
  const CosObj font = FontNew(resources_, Atom("DejaVu Sans"));
  ASSERT_EQ(HostObjects_GetType(font), CosType::kDict);
  EXPECT_EQ(NameOf(Get(font, "Subtype")), "TrueType");
  EXPECT_EQ(NameOf(Get(font, "BaseFont")), "DejaVuSans");
  EXPECT_EQ(NameOf(Get(font, "Name")), "DejaVu Sans");
  EXPECT_TRUE(
      HostObjects_Equal(Get(font, "Encoding"), EncodingGet(resources_, Atom("PDFDocEncoding"))));
  const CosObj descriptor = Get(font, "FontDescriptor");
  // FontFile2 holds an embedded TrueType font program.
  EXPECT_TRUE(HostObjects_DictKnown(descriptor, Atom("FontFile2")));
  EXPECT_EQ(IntegerOf(Get(descriptor, "FontWeight")), 400);
  EXPECT_EQ(NameOf(Get(descriptor, "FontStretch")), "Normal");

  // A nonsymbolic text font gets PDFDocEncoding, whatever code page its name gives.
  const CosObj cyrillic = FontNew(resources_, Atom("WinCP1251+DejaVu Sans"));
  EXPECT_EQ(NameOf(Get(cyrillic, "Name")), "WinCP1251+DejaVu Sans");
  EXPECT_TRUE(HostObjects_Equal(Get(cyrillic, "Encoding"), Get(font, "Encoding")));
  // The code page in the name must not leave an unused encoding in the resources.
  EXPECT_FALSE(HostObjects_DictKnown(Get(resources_, "Encoding"), Atom("WinCP1251")));

  // In the content stream the space of the resource name is written as #20.
  const ProcessResult fonts = Show("DejaVu#20Sans", "(Gr\\374\\337e)");
  EXPECT_NE(fonts.out.find("DejaVuSans"), std::string::npos) << fonts.out;
  EXPECT_NE(fonts.out.find("TrueType"), std::string::npos) << fonts.out;
  // pdffonts answers yes or no in its columns for embedding, subsetting and Unicode mapping.
  EXPECT_NE(fonts.out.find(" yes "), std::string::npos) << fonts.out;
  EXPECT_NE(TextOfPage().find("Grüße"), std::string::npos) << TextOfPage();
}

// A font of symbols keeps its own encoding; a font of a CJK collection needs a CMap for it, which
// the viewer lacks, and says so instead of making a font that draws nothing.
TEST_F(Fonts, SymbolAndCjkFontsAreNotGivenATextEncoding) {
  const CosObj dingbats = FontNew(resources_, Atom("D050000L"));
  ASSERT_EQ(HostObjects_GetType(dingbats), CosType::kDict);
  EXPECT_FALSE(HostObjects_DictKnown(dingbats, Atom("Encoding")));
  // The value 4 is the Symbolic flag of a font descriptor.
  EXPECT_EQ(IntegerOf(Get(Get(dingbats, "FontDescriptor"), "Flags")) & 4, 4);

  constexpr QSErrorCode kNoJapaneseSupport = 0x40030053;
  EXPECT_EQ(CatchHostError([&] { FontNew(resources_, Atom("Droid Sans Fallback")); }),
            kNoJapaneseSupport);
  // The error comes before anything is entered, so the resources hold no half-made font.
  EXPECT_FALSE(HostObjects_DictKnown(Get(resources_, "Font"), Atom("Droid Sans Fallback")));
}

TEST_F(Fonts, IdentityFontsGiveTheirTextBackAndLeaveTheCursorAlone) {
  EXPECT_EQ(FontNew_Identity(Atom("Helv"), FontMatch::kName), nullptr);
  EXPECT_EQ(FontNew_Identity(Atom("No Such Font"), FontMatch::kName), nullptr);
  const ContentFont identity =
      FontNew_Identity(Atom("DejaVuSans-Bold"), FontMatch::kPostScriptName);
  ASSERT_NE(identity, nullptr);
  // The font object is copied into the document under test while the content font still holds it;
  // after the release only the copy is used.
  const CosObj copy =
      HostObjects_CopyObject(HostContentInspector_GetFontObject(identity), objects_);
  HostContentInspector_Release(identity);
  EXPECT_EQ(NameOf(Get(copy, "Encoding")), "Identity-H");
  // No font was added to these resources before, so the Font dictionary has to be made first.
  HostObjects_DictPut(PICosDictEnsure(resources_, Atom("Font")), Atom("Bold"), copy);

  const SysFont bold = FindSysFont(Atom("DejaVuSans-Bold"), FontMatch::kPostScriptName);
  ASSERT_NE(bold, nullptr);
  FT_Face face = host::OpenFace(bold);
  // With Identity-H each code is two bytes and stands for a glyph here, not a character. The
  // string therefore holds the glyph numbers of H and i, four hexadecimal digits each, and
  // pdftotext must still find "Hi".
  char glyphs[16];
  std::snprintf(glyphs, sizeof glyphs, "<%04X%04X>", host::GlyphOf(face, 'H'),
                host::GlyphOf(face, 'i'));
  FT_Done_Face(face);
  const ProcessResult fonts = Show("Bold", glyphs);
  EXPECT_NE(fonts.out.find("CID TrueType"), std::string::npos) << fonts.out;
  EXPECT_NE(TextOfPage().find("Hi"), std::string::npos) << TextOfPage();

  // A font that cannot be made still gives the cursor back.
  const QVCursor before = HostApplication_GetCursor();
  EXPECT_EQ(HostObjects_GetType(PDECosObjFromHostTypefaces(bold, nullptr, false, false)),
            CosType::kNull);
  EXPECT_EQ(HostApplication_GetCursor(), before);
}

TEST(FontNames, PlatformNamesBecomeResourceNames) {
  // Only the low byte of the charset counts: 0x1A2 is taken as A2, and 0x1CC below as CC, which is
  // 204.
  EXPECT_EQ(ConvertCodePageFromCharset(0x1A2), 1254u);
  // A code page without a charset gives 0.
  EXPECT_EQ(ConvertCharsetFromCodePage(1259), 0u);
  EXPECT_EQ(ConvertCharsetFromCodePage(932), 128u);
  EXPECT_EQ(Text(CharsetFontNameAtom("Arial", 0x1CC)), "(CS204) Arial");
  // This platform reports no charset, so names come from the system's fonts.
  EXPECT_EQ(Text(FontNameFromSysFontName("DejaVu Sans", nullptr, 1, true)), "DejaVu Sans Bold");
  EXPECT_EQ(FontNameFromSysFontName("Arial", nullptr, 3, true), kNullAtom);
  // The Sure form gives a store font where the system has no match: the bold one for style 1 and
  // the plain one for style 7. A name that the system does have is kept even with style 7.
  EXPECT_EQ(Text(FontNameFromSysFontNameSure("Arial", nullptr, 1, true)), "HeBo");
  EXPECT_EQ(Text(FontNameFromSysFontNameSure("Arial", nullptr, 7, true)), "Helv");
  EXPECT_EQ(Text(FontNameFromSysFontNameSure("DejaVu Sans", nullptr, 7, true)), "DejaVu Sans");
}

TEST(FontNames, TheCacheKeepsTheSixteenLatest) {
  // Stores 17 names in a cache of 16, so the first one is pushed out and the second is the oldest
  // left.
  for (int index = 0; index < 17; ++index) {
    QSAtom result = Atom(("result" + std::to_string(index)).c_str());
    // With true as the third argument the result is stored; with false it is looked up and written
    // to the last argument.
    FontNameCacheLookup(Atom(("name" + std::to_string(index)).c_str()), 0, true, &result);
  }
  QSAtom found = kNullAtom;
  EXPECT_FALSE(FontNameCacheLookup(Atom("name0"), 0, false, &found));
  EXPECT_TRUE(FontNameCacheLookup(Atom("name1"), 0, false, &found));
  EXPECT_EQ(Text(found), "result1");
  // The number is part of the key: the entry was stored with 0, so asking with 1 finds nothing.
  EXPECT_FALSE(FontNameCacheLookup(Atom("name1"), 1, false, &found));
}

TEST(SystemFonts, NamesRightsAndLanguages) {
  const SysFont bold = FindSysFont(Atom("DejaVu Sans Bold"), FontMatch::kName);
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(GetSysFontStyleClass(bold), FontStyleClass::kBold);
  CQSText styled;
  GetSysFontStyledName(bold, styled);
  EXPECT_EQ(styled.Utf8(), "DejaVu Sans Bold");
  CQSText plain;
  // The last argument leaves the style out of the name.
  UINameCQSTextFromHostTypefaces(bold, plain, true);
  EXPECT_EQ(plain.Utf8(), "DejaVu Sans");
  EXPECT_TRUE(LegalToEmbedThisSysFont(bold, kUsageEditing));
  EXPECT_FALSE(SysFontIsSymbolic(bold));
  EXPECT_FALSE(FontIsSymbolic(Atom("Symbol")));
  EXPECT_FALSE(FontIsSymbolic(Atom("DejaVu Sans Bold")));
  EXPECT_EQ(HostTypefacesByNameForUsage(Atom("DejaVu Sans Bold"), kUsageEditing), bold);
  // This call and the next convert between the two names of the same font, in opposite directions.
  // A font that is not found keeps the name it was asked by.
  EXPECT_EQ(Text(EnsurePSNameForFont(Atom("DejaVu Sans Bold"))), "DejaVuSans-Bold");
  EXPECT_EQ(Text(EnsureHostTypefacesNameForFont(Atom("DejaVuSans-Bold"))), "DejaVu Sans Bold");
  EXPECT_EQ(Text(EnsurePSNameForFont(Atom("No Such Font"))), "No Such Font");
  // A base font passes as well as one the system has; a name known to neither is refused.
  EXPECT_TRUE(CanAuthorWithFont(Atom("Helvetica")));
  EXPECT_TRUE(CanAuthorWithFont(Atom("DejaVu Sans Bold")));
  EXPECT_FALSE(CanAuthorWithFont(Atom("No Such Font")));
  EXPECT_EQ(LanguageAtomFromScript(25), kNullAtom);
  EXPECT_EQ(Text(LanguageAtomFromScript(2)), "zh");
  EXPECT_EQ(LanguageAtomFromScript(31), kNullAtom);

  // Such a list ends with an empty string, so this one has no files. "Any" is then false and "all"
  // is true.
  const char* none[] = {""};
  EXPECT_FALSE(AnyFontFilePresent(GetResourceFolderPath(), none));
  EXPECT_TRUE(AllFontFilesPresent(GetResourceFolderPath(), {}, none));
  const char* missing[] = {"missing.otf", ""};
  EXPECT_FALSE(AllFontFilesPresent(GetResourceFolderPath(), {}, missing));
}

}  // namespace
