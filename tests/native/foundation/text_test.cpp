// Host texts through their wrapper and their shared pointer.
#include "foundation/text.h"

#include <gtest/gtest.h>

#include <qpdf/QUtil.hh>

#include "foundation/smart_ptr.h"
#include "foundation/str_class.h"
#include "tezra/host/auxiliary.h"
#include "tezra/unicode.h"

using namespace std::literals;

namespace {

// Writes the text out as bytes and reads them into a new one, with the same type and format both
// ways. The size has to travel along, because units may be zero and would end the bytes early.
std::u16string ThereAndBack(const CQSText& text, CQSText::encodingType type,
                            CQSText::Format format = {}) {
  size_t size = 0;
  const auto bytes = text.getStringCopy(&size, type, format);
  CQSText back;
  back.set(bytes.get(), size, type, format);
  return back.Units();
}

TEST(Text, SurvivesEveryConversionBothWays) {
  // The samples include zeros inside and at the end, and characters that take two units. As single
  // PDF bytes, þÿ would be FE FF and pass for the Unicode mark, so such a text has to be written
  // as units.
  for (const auto units : {u""sv, u"odd"sv, u"é€•ﬁ˘"sv, u"日本語 Ωж"sv, u"a😀𐍈"sv, u"a\0b\0"sv,
                           u"\0日\0"sv, u"þÿab"sv, u"\x18\u00A0\u00AD"sv}) {
    SCOPED_TRACE(ToUtf8(units));
    const CQSText text(units);
    EXPECT_EQ(CQSText::FromPdfText(text.PdfText()).Units(), units);
    EXPECT_EQ(CQSText::FromUtf8(text.Utf8()).Units(), units);
    EXPECT_EQ(ThereAndBack(text, CQSText::kMarkedUnicode), units);
    EXPECT_EQ(ThereAndBack(text, CQSText::kUnicode), units);
    EXPECT_EQ(ThereAndBack(text, CQSText::kUnicode, UnicodeFormat::kBigEndian), units);

    const CTZStr str(TZStrNewFromQSText(text.get()));
    using enum TZEncoding;
    // One record passes through all the encodings in turn, so whatever a step loses is still
    // missing at the next check.
    for (const TZEncoding encoding : {kUnicode, kPlatform, kDetect, kLanguage, kUnicode}) {
      TZStrSetEncoding(str.get(), encoding);
      EXPECT_EQ(CQSText::Adopt(QSTextFromTZStr(str.get())).Units(), units);
    }
  }
}

TEST(Text, HasTheBytesThatOtherProgramsExpect) {
  EXPECT_EQ(CQSText(u"é€•ž˘").PdfText(), "\xE9\xA0\x80\x9E\x18");
  // One character outside PDFDocEncoding sends the whole text out as marked big-endian units; 😀
  // becomes the pair D83D DE00.
  EXPECT_EQ(CQSText(u"A😀").PdfText(), "\xFE\xFF\0A\xD8\x3D\xDE\0"sv);

  // The backslash must stay one beside Japanese text. Tamil comes out as UTF-8.
  const std::tuple<HostScript, std::u16string_view, std::string_view> cases[] = {
      {HostScript::kJapanese, u"日\\", "\x93\xFA\\"},
      {HostScript::kCyrillic, u"ж", "\xE6"},
      {HostScript::kHebrew, u"שב", "\xF9\xE1"},
      {HostScript::kTamil, u"த", "த"}};
  for (const auto& [script, units, bytes] : cases) {
    const CQSText text(units);
    EXPECT_EQ(text.getString(nullptr, CQSText::kScriptEncoding, script), bytes);
    EXPECT_EQ(ThereAndBack(text, CQSText::kScriptEncoding, script), units);
  }

  size_t size = 0;
  EXPECT_STREQ(CQSText(u"abc").getString(&size, CQSText::kUnicode, UnicodeFormat::kUtf8), "abc");
  EXPECT_EQ(size, 3u);
}

TEST(Text, PdfDocEncodingAgreesWithThePdfLibrary) {
  for (int code = 0; code < 256; ++code) {
    const std::string byte(1, static_cast<char>(code));
    // The PDF library serves as an independent source for the table. Checking both directions also
    // shows that no two defined bytes share a character.
    const std::string expected = QUtil::pdf_doc_to_utf8(byte);
    if (expected == "\uFFFD") continue;  // The encoding leaves this byte undefined.
    EXPECT_EQ(CQSText::FromPdfText(byte).Utf8(), expected) << code;
    EXPECT_EQ(CQSText::FromUtf8(expected).PdfText(), byte) << code;
  }
}

TEST(Text, MalformedInputStaysInBounds) {
  EXPECT_EQ(CQSText::FromPdfText("\xFE\xFF\0A\x42"sv).Units(), u"A");
  // E6 97 begins a sequence of three bytes that never ends; each of the two bytes becomes one
  // replacement character.
  EXPECT_EQ(CQSText::FromUtf8("a\xE6\x97").Units(), u"a\uFFFD\uFFFD");
  CQSText text;
  // 93 announces a second byte, but the terminator follows. The reader must stop there, not take
  // it as the other half.
  text.set("a\x93", CQSText::kScriptEncoding, HostScript::kJapanese);
  EXPECT_EQ(text.Units(), u"a\uFFFD");
  // Half a surrogate pair is no valid character, yet PDF text carries it through unchanged.
  EXPECT_EQ(ThereAndBack(CQSText(u"a\xD800"), CQSText::kPdfText), u"a\xD800");
}

TEST(Text, ConversionReportsSizeAndLoss) {
  // Only three of the four bytes are offered to the conversion; the last stays zero and ends the
  // string for the comparison.
  char bytes[4] = "";
  ConversionStatus status{};
  const auto convert = [&](std::u16string_view units) {
    return HostAuxiliary_ConvertFromUnicode(HostEncoding::kShiftJis, units.data(), units.size(),
                                            bytes, 3, &status);
  };
  // The result is the size the whole text needs, 2000 * 2 bytes, not what was written, so a caller
  // can learn how much room to provide.
  EXPECT_EQ(convert(std::u16string(2000, u'日')), 4000u);
  EXPECT_EQ(status, ConversionStatus::kTooSmall);
  EXPECT_EQ(convert(u"a😀b"), 3u);
  EXPECT_EQ(status, ConversionStatus::kLossy);
  EXPECT_STREQ(bytes, "a?b");
}

TEST(Text, Edits) {
  CQSText text(u"2009 %s");
  EXPECT_STREQ(text.getString(nullptr, CQSText::kLanguageEncoding), "2009 %s");
  // The new text contains the pattern itself, so the search has to go on behind what it inserted.
  // The line after appends the text to itself.
  text.replace("%s", CQSText(u"%s%s"));
  text += text.get();
  text.appendUns32(0xFFFFFFFF, 16);
  EXPECT_STREQ(text.getString(nullptr, CQSText::kLanguageEncoding), "2009 %s%s2009 %s%sffffffff");

  text = CQSText(u" 10\r\n\r9\n\r\n！\u3000");
  // The plain space in front and the ideographic one at the end go; the line ends inside stay.
  text.stripSpaces();
  text.normalizeEndOfLineFast();
  // The new digits count up from the given zero: 1 becomes 0x1369 and 9 becomes 0x1371. This
  // script has no zero of its own, so 0 stays as it is.
  text.replaceDigits('0', 0x1368);
  EXPECT_EQ(text.Units(), u"፩0\n\n፱\n\n！");
}

TEST(Text, EachPairOfLineEndsIsOneLineFeed) {
  const struct {
    std::u16string text, normal;
  } cases[] = {
      {u"a\rb\nc", u"a\nb\nc"}, {u"a\r\nb\n\rc", u"a\nb\nc"}, {u"\r\r\n\n", u"\n\n\n"},
      {u"\r\n\r", u"\n\n"},     {u"\n\r\n", u"\n\n"},
  };
  // Pairs are taken from the left, in either order. Of CR LF CR the first two make one line feed
  // and the last another; CR CR LF LF gives three, since two equal ends are no pair.
  for (const auto& expected : cases) {
    CQSText text(expected.text);
    text.normalizeEndOfLineFast();
    EXPECT_EQ(text.Units(), expected.normal) << ToUtf8(expected.text);
  }
}

TEST(Text, ComparesAndAbsentTextReadsAsEmpty) {
  const CQSText text(u"Ärger");
  EXPECT_EQ(text.compare(CQSText(u"äRGER").get()), 0);
  EXPECT_LT(text.compareCaseSensitive(CQSText(u"ärger").get()), 0);

  // Wraps no host text at all, which sorts before an empty one, is found nowhere, and adds nothing
  // when joined.
  const CQSText none = CQSText::Adopt(nullptr);
  EXPECT_LT(none.compare(CQSText().get()), 0);
  EXPECT_EQ(none.getQSAtom(), kNullAtom);
  EXPECT_EQ(text.find(none.get()), -1);
  EXPECT_EQ((none + text.get()).Units(), u"Ärger");
}

TEST(Text, ExtractsEntriesAndDelimitedParts) {
  const CQSText list(uR"(a, "b,c" ,d\,e)");
  CQSText out;
  std::vector<std::string> entries;
  // Each call moves the offset past the entry it read and returns false at the end. Spaces around
  // an entry go, while a comma in quotes or behind a backslash belongs to it.
  for (size_t offset = 0; list.snarfEntry(&offset, out);) entries.push_back(out.Utf8());
  EXPECT_EQ(entries, (std::vector<std::string>{"a", "b,c", "d,e"}));

  const CQSText tags(u"<<a>> <<b"), open(u"<<"), close(u">>");
  // Offsets count bytes: the first part ends after five units, hence 10. The second has no closing
  // mark and runs to the end, 9 * 2 = 18. A result of 0 means that no opening mark was found.
  EXPECT_EQ(tags.snarf(0, open, close, out), 10u);
  EXPECT_EQ(out.Utf8(), "a");
  EXPECT_EQ(tags.snarf(10, open, close, out), 18u);
  EXPECT_EQ(out.Utf8(), "b");
  EXPECT_EQ(tags.snarf(10, close, open, out), 0u);
}

// Counts the texts destroyed, which makes visible when the last pointer lets go.
struct CountingPolicy {
  static inline int destroyed = 0;
  static QSText copy(QSText text) { return HostData_CopyText(text); }
  static void destroy(QSText text) {
    ++destroyed;
    HostData_DestroyText(text);
  }
};

TEST(SmartPtr, OwnershipFollowsThePointer) {
  using Shared = CQS::SmartPtr<QSText, CountingPolicy>;
  const CQSText lender(u"a");
  {
    // These flags give the pointer a text of its own: appending through it is seen by the other
    // pointer but not by the lender.
    Shared owner(lender.get(), false, true);
    Shared other = owner;
    owner += "b";
    EXPECT_TRUE(other == CQSText(u"ab").get());

    // This one merely refers to the lender's text. The old text lives on in other until that is
    // reassigned too, so the count goes from 0 to 1 there, and leaving the block adds nothing.
    owner = Shared(lender.get(), true, false);
    EXPECT_EQ(CountingPolicy::destroyed, 0);
    other = owner;
    EXPECT_EQ(CountingPolicy::destroyed, 1);
  }
  EXPECT_EQ(CountingPolicy::destroyed, 1);
  EXPECT_EQ(lender.Utf8(), "a");
}

}  // namespace
