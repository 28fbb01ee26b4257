// The string record, its conversions, its owner and the key orders.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "foundation/array.h"
#include "foundation/host_error.h"
#include "foundation/str_class.h"
#include "foundation/str_encodings.h"
#include "foundation/stream.h"
#include "foundation/text.h"
#include "tezra/host/objects.h"
#include "tezra/unicode.h"

using namespace std::literals;
using enum TZEncoding;

namespace {

using Texts = std::vector<std::string>;

// The literal is read as kLanguage text and then copied by a forced conversion, so characters that
// the target lacks are replaced, not refused. The returned CTZStr owns the copy; the first string
// lives just long enough to be read.
CTZStr Str(const char* utf8, TZEncoding encoding = kPdfDoc) {
  return CTZStr(TZStrCopySetEncodingImpl(CTZStr(utf8, kLanguage).get(), encoding));
}

std::string Text(const CTZStr& str) { return ToUtf8(TZStrUnits(str.get())); }

// Uses the array up: a CTZStr takes over each string, and the array itself is deleted after the
// loop. It must not be touched afterwards.
Texts Take(Array* array) {
  Texts texts;
  for (int16_t i = 0; i < ArrayGetCount(array); ++i) {
    texts.push_back(Text(CTZStr(static_cast<TZStr>(ArrayGetItem(array, i)))));
  }
  ArrayDelete(array);
  return texts;
}

TEST(Str, CapacityDoublesAndOnlyLargeBuffersShrink) {
  const CTZStr str("", kPdfDoc);
  // The rows run in order on one string, each starting from the capacity the last one left. 31
  // fits in 32 but 32 does not, as the terminator needs a place. The request for 60 brings 256
  // down to 64, whereas 128 stays when just 10 are needed.
  for (const auto& [needed, capacity] :
       {std::pair{31, 32}, {32, 64}, {200, 256}, {60, 64}, {100, 128}, {10, 128}}) {
    TZStrCheckImpl(str.get(), needed);
    EXPECT_EQ(str.get()->capacity, capacity) << needed;
  }
  EXPECT_EQ(CatchHostError([] { TZStrNewSizeImpl(-1, kPdfDoc); }), kErrorBadParameter);
}

TEST(Str, LanguageEscapeLeavesTheTextAndSurvivesAHostText) {
  // The escape is a unit 001B, the letters, and 001B again. Two letters to a unit give 0x656E for
  // en and 0x5553 for US. The views need their sv, since the bytes contain zeros.
  for (const auto& [bytes, language, country] :
       {std::tuple{"\xFE\xFF\0\033enUS\0\033\0A"sv, 0x656E, 0x5553},
        {"\xFE\xFF\0\033en\0A"sv, 0x656E, 0},
        {"\xFE\xFF\0\033\0A"sv, 0, 0}}) {
    const CTZStr str = CTZStr::FromBytes(bytes, kDetect);
    const CTZStr back(TZStrNewFromQSText(CQSText::Adopt(QSTextFromTZStr(str.get())).get()));
    EXPECT_EQ(Text(back), "A");
    EXPECT_EQ(TZStrGetLanguage(back.get()), language);
    EXPECT_EQ(TZStrGetCountry(back.get()), country);
  }
}

TEST(Str, EditsAlikeInBytesAndUnits) {
  // Positions count characters, and the euro sign is one in either encoding. The text has seven:
  // inserting at 99 goes to the end, replacing at 7 does nothing, and a start of -1 counts as the
  // front. Some edits pass the string as its own source or target, so they must not read it after
  // overwriting or moving it.
  const std::pair<std::function<void(TZStr)>, const char*> cases[] = {
      {[](TZStr s) { TZStrPrepend(s, "<"); }, "< a€1 a "},
      {[](TZStr s) { TZStrInsertChar(s, 'x', 99); }, " a€1 a x"},
      {[](TZStr s) { TZStrReplaceChar(s, 'x', 7); }, " a€1 a "},
      {[](TZStr s) { TZStrRemoveCharAt(s, 2); }, " a1 a "},
      {[](TZStr s) { TZStrTrunc(s, 3); }, " a€"},
      {[](TZStr s) { TZStrTruncFront(s, 99); }, ""},
      {[](TZStr s) { TZStrSubstr(s, s, 2, kRestOfText); }, "€1 a "},
      {[](TZStr s) { TZStrReplace(s, Str(" a").get(), Str(" aa").get()); }, " aa€1 aa "},
      {[](TZStr s) { TZStrReplaceByIndex(s, Str("é", kLanguage).get(), -1, 3); }, "é1 a "},
      {[](TZStr s) { TZStrReplaceDigits(s, 0x660); }, " a€١ a "},
      {[](TZStr s) { TZStrStripChar(s, 'a'); }, " €1  "},
      {[](TZStr s) { TZStrCatTZStr(s, {s}); }, " a€1 a  a€1 a "},
      {[](TZStr s) { TZStrPrintf(s, "%d", -5); }, "-5"},
      {[](TZStr s) { TZStrSnarf(s, Str("a").get(), Str(" ").get(), 0, s); }, "€1"},
      {TZStrStrip, "a€1 a"},
      {TZStrStripAll, "a€1a"},
      {TZStrIffyCharsToCharEntities, " a&#8364;1 a "},
  };
  for (const TZEncoding encoding : {kPdfDoc, kUnicode}) {
    for (const auto& [edit, expected] : cases) {
      const CTZStr str = Str(" a€1 a ", encoding);
      // Hashing before the edit gives a remembered hash the chance to go stale; the last check
      // compares it with that of a fresh string.
      TZStrHash(str.get());
      edit(str.get());
      EXPECT_EQ(Text(str), expected);
      // The encoding is read after the edit because an edit may change it: PDF text has no Arabic
      // digit, for instance.
      EXPECT_EQ(TZStrHash(str.get()), TZStrHash(Str(expected, str.get()->encoding).get()));
    }
  }
}

TEST(Str, SearchesAndSplitsByWholeCharacters) {
  for (const TZEncoding encoding : {kPdfDoc, kUnicode}) {
    const CTZStr str = Str("€,,b,", encoding), comma = Str(",");
    // The empty piece between the two commas counts, but the one after the last comma is dropped.
    EXPECT_EQ(Take(TZStrSplit(str.get(), comma.get())), (Texts{"€", "", "b"}));
    // With a number given, the last piece keeps the rest uncut, commas included. When the text
    // runs out, as for 5, empty pieces make up the count.
    EXPECT_EQ(Take(TZStrSplitNum(str.get(), comma.get(), 2)), (Texts{"€", ",b,"}));
    EXPECT_EQ(Take(TZStrSplitNum(str.get(), comma.get(), 5)), (Texts{"€", "", "b", "", ""}));
    EXPECT_EQ(Take(TZStrSplitKeep(str.get(), comma.get())), (Texts{"€,", ",", "b,"}));
    EXPECT_EQ(TZStrFindStr(str.get(), Str(",b").get(), 0), 2);
    EXPECT_EQ(TZStrIndexOf(str.get(), u'€', false), 0);
  }
  // The bytes 00 41 lie across these two units.
  EXPECT_EQ(TZStrFindStr(Str("\u0100\u4100", kUnicode).get(), Str("A").get(), 0), -1);
}

TEST(Str, ForcedConversionMarksWhatIsLost) {
  // U+FF9B turns into the euro sign, while 日 and 😀 leave one bullet each, although 😀 takes two
  // units.
  EXPECT_EQ(Text(Str("a\uFF9B日b😀c", kPdfDoc)), "a€•b•c");
  EXPECT_EQ(TZStrView(Str("日", kShiftJis).get()), "\x93\xFA");
  for (const auto& [text, best] : {std::pair{"é", kPdfDoc}, {"日", kShiftJis}, {"😀", kLanguage}}) {
    // kBest settles on an encoding that holds the whole text. The temporary string lives to the
    // end of the statement, so its encoding can still be read.
    EXPECT_EQ(TZStrSetEncoding(Str(text, kUnicode).get(), kBest)->encoding, best);
  }
}

TEST(Str, HashCoversWholeBlocksAndTheRest) {
  // The lengths are 12 bytes and 23, which is 12 + 11. The expected values are fixed, so any
  // change to the hash shows up here.
  EXPECT_EQ(TZStrHash(Str("twelve bytes").get()), 0x35B5DC0Au);
  EXPECT_EQ(TZStrHash(Str("twenty-three characters").get()), 0x1F4D280Du);
}

TEST(Str, Compares) {
  EXPECT_EQ(TZStrCmp(Str("é").get(), Str("é", kLanguage).get()), 0);
  EXPECT_EQ(TZStrICmp(Str("ab").get(), Str("AB", kUnicode).get()), 0);
  // The strict order looks at the encoding before the text: by letters alone, a would come before
  // b.
  EXPECT_EQ(TZStrCmpStrict(Str("a", kUnicode).get(), Str("b", kPlatform).get()), 1);
  EXPECT_LT(TZStrLexicalCmp(Str("a").get(), Str("b").get(), kPdfDoc), 0);
}

TEST(Str, JoinsMixedEncodingsAndItself) {
  CTZStr str;
  str += Str("é", kLanguage);
  str += Str("€");
  // Neither part was Unicode; joining two different encodings is what makes the result so.
  EXPECT_EQ(str.get()->encoding, kUnicode);
  // Two characters doubled eight times are 2 * 256 = 512. The source is the very buffer that has
  // to grow.
  for (int i = 0; i < 8; ++i) str += str;
  EXPECT_EQ(TZStrGetCharLen(str.get()), 512);
  EXPECT_TRUE(Text(str).ends_with("é€é€"));

  CTZStr bytes = Str("a");
  // The pointer leads into the string's own buffer, so the bytes must survive its growth.
  bytes += TZStrGetBytes(bytes.get());
  bytes += MarkedText(u"日").Terminated();
  EXPECT_EQ(Text(bytes), "aa日");
}

TEST(Str, KeysSortNumbersFirstAtAnyLength) {
  // Only keys of PDF text are numbers; the others sort by their encoding first.
  std::set<CTZStr, CTZStrLessNumbersFirst> keys{Str("12", kUnicode), Str("13", kLanguage)};
  // Eleven digits exceed 32 bits, yet the last two numbers must still differ and sort by value.
  // 007 equals 7, so the set keeps just the one inserted first.
  for (const char* key : {"a", "99999999999", "10", "7", "", "007", "99999999998"}) {
    keys.insert(Str(key));
  }
  Texts order;
  for (const CTZStr& key : keys) order.push_back(Text(key));
  EXPECT_EQ(order, (Texts{"7", "10", "99999999998", "99999999999", "13", "", "a", "12"}));
}

TEST(Str, ReadsAndWritesPdfObjects) {
  const Owned<CosDoc, HostObjects_CloseDocument> owner(HostObjects_NewDocument());
  const CosDoc doc = owner.get();
  const CosObj dictionary = HostObjects_NewDict(doc, kDirect);
  // Five bytes: the mark, one unit for A and a stray byte, which the reading below drops.
  const CosObj oddString = HostObjects_NewString(doc, kDirect, "\xFE\xFF\0A\x42", 5);
  // Each unit is 0100, whose low byte is zero, so code that stopped at a zero byte would lose the
  // text at once.
  const std::u16string longText(3000, u'Ā');
  const MarkedText data(longText);
  const OwnedStream source(HostUtility_OpenMemoryStream(data.Terminated(), data.Bytes().size()));
  const CosObj stream = HostObjects_NewStream(doc, source.get(), CosStreamForm::kDecoded, {});

  // A dictionary has no text of its own and gives a placeholder. A third of 65536 is 21845, shown
  // with four decimals as 0.3333.
  for (const auto& [object, text] : {std::pair{dictionary, "<<dict>>"s},
                                     {HostObjects_NewInteger(doc, kDirect, -7), "-7"},
                                     {HostObjects_NewFixed(doc, kDirect, kFixedOne / 3), "0.3333"},
                                     {oddString, "A"},
                                     {stream, ToUtf8(longText)}}) {
    EXPECT_EQ(Text(CTZStr(TZStrNewFromCosObjImpl(object))), text);
  }
  EXPECT_EQ(CQSText(stream).Units(), longText);
  EXPECT_NE(CQSText(dictionary).get(), nullptr);

  const QSAtom key = HostKernel_AtomFromString("Title");
  // An absent key gives null, not an empty string.
  EXPECT_EQ(TZStrCosDictGet(dictionary, key), nullptr);
  TZStrCosDictPut(dictionary, key, Str("日本", kLanguage).get());
  EXPECT_EQ(Text(CTZStr(TZStrCosDictGet(dictionary, key))), "日本");
  EXPECT_EQ(CatchHostError([&] { TZStrCosDictPut(oddString, key, Str("a").get()); }),
            kErrorOutOfMemory);
}

}  // namespace
