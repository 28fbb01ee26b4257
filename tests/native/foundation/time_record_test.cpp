// Time records from seconds and from PDF date strings.
#include "foundation/time_record.h"

#include <gtest/gtest.h>

#include "support/time_zone.h"

namespace {

// Builds time records from seconds and from date strings and compares them whole, weekday and
// offset included. The offset counts half hours and depends on the zone set for the process, so
// each test chooses one first.
TEST(TimeRecord, HasTheOffsetInForceAtItsMoment) {
  UseTimeZone(kCentralEurope);
  QSTimeRec record{};
  miTimeGetTime(&record, 1704110400);
  EXPECT_EQ(record, (QSTimeRec{2024, 1, 1, 13, 0, 0, 0, 1, 2}));
  miTimeGetTime(&record, 1719835200);
  const QSTimeRec summer{2024, 7, 1, 14, 0, 0, 0, 1, 4};
  EXPECT_EQ(record, summer);
  // No calendar date can hold this moment, so the record keeps the summer value.
  miTimeGetTime(&record, INT64_MAX);
  EXPECT_EQ(record, summer);

  // Such zone strings count hours west of UTC: 3:30 is -210 minutes, or -7 half hours.
  UseTimeZone("NST3:30");
  EXPECT_EQ(miTimeGMTOffset(), -210);
  // Zero stands for the present moment, not for 1970.
  miTimeGetTime(&record, 0);
  EXPECT_EQ(record.gmtOffset, -7);
  EXPECT_GT(record.year, 1970);
}

TEST(TimeRecord, ParsesPdfDates) {
  UseTimeZone(kCentralEurope);
  // A lone ninth digit is ignored, and 30 February passes with the weekday of 1 March. Without
  // seconds the offset is 0; with them it is the local one for that date.
  const std::pair<const char*, QSTimeRec> cases[] = {
      {"D:2024", {2024, 1, 1}},
      {"d:200001011", {2000, 1, 1, 0, 0, 0, 0, 6}},
      {"20240230", {2024, 2, 30, 0, 0, 0, 0, 5}},
      {"D:202401011234", {2024, 1, 1, 12, 34, 0, 0, 1, 0}},
      {"D:20240101123456", {2024, 1, 1, 12, 34, 56, 0, 1, 2}},
      {"D:20240701123456", {2024, 7, 1, 12, 34, 56, 0, 1, 4}},
  };
  QSTimeRec record;
  for (const auto& [text, expected] : cases) {
    EXPECT_TRUE(miTimeStringToTimeRec(text, &record)) << text;
    EXPECT_EQ(record, expected) << text;
  }

  // Minutes round down to half hours, so 45 gives 11. A single minute digit is ignored, and +5
  // leaves the local offset of 2.
  const std::pair<std::string, int> zones[] = {
      {"Z", 0},      {"Z00'00'", 0}, {"-05'30'", -11}, {"+05'30", 11}, {"+05'45'", 11},
      {"-05'", -10}, {"+05", 10},    {"-05'3", -10},   {"+5", 2},
  };
  for (const auto& [zone, halfHours] : zones) {
    EXPECT_TRUE(miTimeStringToTimeRec(("D:20240101120000" + zone).c_str(), &record)) << zone;
    EXPECT_EQ(record.gmtOffset, halfHours) << zone;
  }

  for (const char* text :
       {"", "D:202", "D:20x4", "D:20241301", "D:20240100", "D:20240101250000", "D:2024\xB2\xB2",
        "D:20240101120000+25'", "D:20240101120000+0530", "D:20240101120000*05'",
        "D:20240101120000+05'30x", "D:20240101120000+05'xx'"}) {
    EXPECT_FALSE(miTimeStringToTimeRec(text, &record)) << text;
  }
}

}  // namespace
