// Time records as text, and dates in PDF dictionaries.
#include "foundation/time_format.h"

#include <gtest/gtest.h>

#include "foundation/atoms.h"
#include "foundation/local_strings.h"
#include "foundation/str_class.h"
#include "foundation/text.h"
#include "support/time_zone.h"
#include "tezra/host/objects.h"
#include "tezra/unicode.h"

namespace {

// A Tuesday, five and a half hours west of UTC.
constexpr QSTimeRec kMorning{2024, 3, 5, 7, 8, 9, 0, 2, -11};

// The output starts with other text in another encoding, to show that it is replaced and takes the
// encoding of the template. The result is copied because the view ends with the local string.
std::string Expand(const QSTimeRec& record, std::string_view format,
                   TZEncoding encoding = TZEncoding::kLanguage) {
  const CTZStr out("old", TZEncoding::kPlatform);
  miTimePrintf(out.get(), &record, CTZStr::FromBytes(format, encoding).get());
  EXPECT_EQ(TZStrGetEncoding(out.get()), encoding);
  return std::string(TZStrView(out.get()));
}

// A run of one letter is read as a whole: yy and yyyy are fields, while y and yyy print nothing. A
// month of 13 has no name and prints nothing either. A backslash makes the next character literal,
// and a lone one at the end disappears.
TEST(TimeFormat, ExpandsTemplates) {
  UseTimeZone(kCentralEurope);
  // Offsets count half hours, so -11 is -05'30'. Z prints the offset only where it differs from
  // the one in force locally: in July 4 is the local one and stays blank, but 2 is shown. ZZ shows
  // it regardless. The Japanese years test the change of era: 7 January 1989 is still year 64, the
  // next day starts a new era, and a date before the first era keeps its plain year.
  const std::tuple<QSTimeRec, const char*, std::string> cases[] = {
      {kMorning, "y|yy|yyy|yyyy", "|24||2024"},
      {kMorning, "m mm mmm mmmm|mmmmm", "3 03 Mar March|"},
      {kMorning, "d dd ddd dddd", "5 05 Tue Tuesday"},
      {{.month = 13, .day = 0}, "mmm|dddd", "|Sunday"},
      {kMorning, "H:M:s HH:MM:ss HHH", " 7: 8: 9 07:08:09 "},
      {{.hour = 0}, "hh tt", "00 am"},
      {{.hour = 12}, "hht", "12p"},
      {{.hour = 13}, "h ttt", "1 "},
      {kMorning, "Z zz", "-05'30' -0530-0530"},
      {{.year = 2024, .month = 7, .date = 1, .gmtOffset = 4}, "Z|ZZ|ZZZ", "|+02'00'|"},
      {{.year = 2024, .month = 7, .date = 1, .gmtOffset = 2}, "Z", "+01'00'"},
      {kMorning, "\\yyy\\\\\\", "y24\\"},
      {{1989, 1, 8}, "jj", LocalText(IDS_HEISEI_LONG) + LocalText(IDS_FIRST_EMPEROR_YEAR)},
      {{1989, 1, 7}, "j jjj", LocalText(IDS_SHOWA_ABBREV) + "64 64"},
      {{1868, 9, 7}, "j", "1868"},
  };
  for (const auto& [record, format, expected] : cases) {
    EXPECT_EQ(Expand(record, format), expected) << format;
  }
}

TEST(TimeFormat, KeepsLiteralsInEveryEncoding) {
  EXPECT_EQ(Expand(kMorning, "yyyy年m月"), "2024年3月");
  EXPECT_EQ(Expand(kMorning, "yy\x80\xA0", TZEncoding::kPdfDoc), "24\x80\xA0");
  // The second bytes of these two characters are 6D and 5C, the codes of m and the backslash. They
  // must pass as text; only the last m is a field.
  EXPECT_EQ(Expand(kMorning, "\x83\x6D\x95\x5Cm", TZEncoding::kShiftJis), "\x83\x6D\x95\\3");
  // The units 5E74 and 016D contain the bytes of t and m, so the template has to be read by units.
  EXPECT_EQ(Expand(kMorning, MarkedText(u"mmm年ŭ").Bytes(), TZEncoding::kUnicode),
            MarkedText(u"Mar年ŭ").Bytes());
}

TEST(TimeFormat, WritesTheFixedForms) {
  UseTimeZone(kCentralEurope);
  const QSTimeRec local{2024, 3, 5, 7, 8, 9, 0, 2, 2};
  // The plain PDF form leaves the local offset out but writes Z for 0, and an unlisted form acts
  // like kPdfWithZone. The local host form converts: 07:08:09 plus 5:30 is 12:38:09 UTC, which is
  // 13:38:09 in winter here.
  const std::tuple<QSTimeRec, TimeForm, std::string> cases[] = {
      {local, TimeForm::kPdf, "D:20240305070809"},
      {{2024, 3, 5}, TimeForm::kPdf, "D:20240305000000Z"},
      {local, TimeForm::kPdfWithZone, "D:20240305070809+01'00'"},
      {local, TimeForm{9}, "D:20240305070809+01'00'"},
      {kMorning, TimeForm::kReadable, "2024.03.05 07:08:09 -05'30'"},
      {kMorning, TimeForm::kHost, "2024-03-05 07:08:09 -05'30'"},
      {kMorning, TimeForm::kHostLocal, "2024-03-05 13:38:09"},
  };
  for (const auto& [record, form, expected] : cases) {
    const CQSText text(u"old");
    QSTextFromTimeRec(&record, form, text.get());
    EXPECT_EQ(text.Utf8(), expected);
    EXPECT_EQ(ToUtf8(TZStrUnits(CTZStr(TZStrNewFromTimeRec(&record, form)).get())), expected);
  }
}

TEST(TimeFormat, DatesComeBackFromADictionary) {
  UseTimeZone(kCentralEurope);
  const Owned<CosDoc, HostObjects_CloseDocument> document(HostObjects_NewDocument());
  const CosObj root = HostObjects_GetRoot(document.get());
  QSTimeRec read;
  // 2 is the local offset in January and 4 in July, so each is tried both in and out of season.
  // The weekday is not part of a PDF date; reading must work it out, and both days are Mondays.
  for (const int16_t month : {1, 7}) {
    for (const int16_t zone : {0, 2, 4}) {
      const QSTimeRec written{2024, month, 1, 12, 0, 0, 0, 1, zone};
      miTimeCosDictSetDate(root, ModDate_K, &written);
      EXPECT_TRUE(miTimeCosDictGetDate(root, ModDate_K, &read));
      EXPECT_EQ(read, written);
    }
  }

  const MarkedText marked(u"D:1999");
  HostObjects_DictPut(
      root, M_K,
      HostObjects_NewString(document.get(), kDirect, marked.Terminated(), marked.Bytes().size()));
  EXPECT_TRUE(miTimeCosDictGetDate(root, M_K, &read));
  EXPECT_EQ(read.year, 1999);

  // A null record removes the entry. The failed read then clears the record, which held 1999
  // before.
  miTimeCosDictSetDate(root, ModDate_K, nullptr);
  EXPECT_FALSE(miTimeCosDictGetDate(root, ModDate_K, &read));
  EXPECT_EQ(read.year, 0);
}

}  // namespace
