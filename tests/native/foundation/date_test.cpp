// Dates and time spans, with the host's arithmetic behind them.
#include "foundation/date.h"

#include <gtest/gtest.h>

#include <array>

#include "foundation/host_error.h"
#include "foundation/text.h"
#include "support/time_zone.h"

namespace {

CQSDate Date(const char* text) {
  CQSDate date;
  date.Set(text, QSDateFormat::kPdf);
  return date;
}

std::string TextOf(const CQSDate& date) { return date.GetTimeString(QSDateFormat::kPdf).get(); }

CQSCalendarTimeSpan Span(uint32_t months, uint32_t days, uint32_t hours = 0) {
  CQSCalendarTimeSpan span;
  span.SetMonth(months);
  span.SetDay(days);
  span.SetHour(hours);
  return span;
}

TEST(Date, IsOneMomentInAnyZone) {
  UseTimeZone(kCentralEurope);
  const CQSDate original = Date("D:20240630220000-03'30'");
  // 22:00 at three and a half hours behind UTC is 01:30 on the next day, here also the next month.
  EXPECT_EQ(original.GetUTCTime(), (QSTimeRec{2024, 7, 1, 1, 30, 0, 0, 1, 0}));

  CQSDate local;
  local = original;
  // This changes how the moment is written, not the moment: 01:30 UTC becomes 03:30 with the
  // summer offset of two hours. The original must keep its own offset, since the copy is
  // independent.
  local.SetLocalTimeOffset();
  EXPECT_EQ(TextOf(local), "D:20240701033000+02'00'");
  EXPECT_EQ(TextOf(original), "D:20240630220000-03'30'");
  EXPECT_EQ(local, original);
  EXPECT_LT(Date("D:20240701012959Z"), original);
}

TEST(Date, EveryComparisonGoesByTheMoment) {
  const CQSDate moment = Date("D:20240630220000-03'30'");
  // The moment is 01:30:00 UTC, and the rows lie one second before it, on it and one second after
  // it.
  const struct {
    const char* other;
    bool less, equal, greater;
  } cases[] = {{"D:20240701012959Z", true, false, false},
               {"D:20240701013000Z", false, true, false},
               {"D:20240701013001Z", false, false, true}};
  for (const auto& expected : cases) {
    const CQSDate other = Date(expected.other);
    EXPECT_EQ((std::array{other<moment, other == moment, other> moment}),
              (std::array{expected.less, expected.equal, expected.greater}))
        << expected.other;
    // These three operators must be the exact opposites of greater, equal and less.
    EXPECT_EQ((std::array{other <= moment, other != moment, other >= moment}),
              (std::array{!expected.greater, !expected.equal, !expected.less}))
        << expected.other;
  }
}

TEST(Date, MovesBySpans) {
  CQSDate date = Date("D:20240131230000-05'00'");
  // February 2024 has no 31st, so the day is cut to the 29th.
  EXPECT_EQ(TextOf(date + Span(1, 0)), "D:20240229230000-05'00'");
  // Months go first: 13 of them lead to 28 February 2025 at 23:00. The day then gives 1 March, and
  // the hour passes midnight into 2 March.
  EXPECT_EQ(TextOf(date + Span(13, 1, 1)), "D:20250302000000-05'00'");
  EXPECT_EQ((date + CQSTimeSpan(90)) - date, CQSTimeSpan("90"));
  // Two months back from 31 January is 30 November, again with the day cut. Taking away a span of
  // -1 then adds one second.
  date -= Span(2, 0);
  date -= CQSTimeSpan(-1);
  EXPECT_EQ(TextOf(date), "D:20231130230001-05'00'");

  // A move that cannot be represented raises an error and must leave the date untouched, as the
  // last line checks.
  EXPECT_EQ(CatchHostError([&] { date += Span(UINT32_MAX, 0); }), kErrorBadParameter);
  EXPECT_EQ(CatchHostError([&] { date += CQSTimeSpan(INT32_MAX, 0); }), kErrorBadParameter);
  EXPECT_EQ(TextOf(date), "D:20231130230001-05'00'");
}

TEST(Date, SpansAddAndCompare) {
  bool overflowed = false;
  // The first argument is the high 32 bits and the second the low ones, so (1, 0) is 2 to the
  // power of 32 seconds. That does not fit an int32_t, and the value stops at its maximum.
  EXPECT_EQ((CQSTimeSpan(1, 0) + CQSTimeSpan(5)).GetInt32Value(&overflowed), INT32_MAX);
  EXPECT_TRUE(overflowed);
  // High word -1 with all low bits set is -1, and 5 less is -6. The call also has to clear the
  // flag left by the overflow above.
  EXPECT_EQ((CQSTimeSpan(-1, UINT32_MAX) - CQSTimeSpan(5)).GetInt32Value(&overflowed), -6);
  EXPECT_FALSE(overflowed);
  EXPECT_EQ(CatchHostError([] { CQSTimeSpan("5 days"); }), kErrorBadParameter);

  // 25 hours carry over into one day and one hour.
  EXPECT_EQ(Span(7, 0, 20) + Span(7, 0, 5), Span(14, 1, 1));
  // An hour taken from a whole day borrows that day and leaves 23 hours.
  EXPECT_EQ(Span(1, 1) - Span(0, 0, 1), Span(1, 0, 23));
  EXPECT_GT(Span(1, 0), Span(0, 28));
  // A month has no fixed number of days, so a day cannot be borrowed from it.
  EXPECT_EQ(CatchHostError([] { Span(1, 0) - Span(0, 1); }), kErrorBadParameter);
}

TEST(Date, DayFormIsStrict) {
  UseTimeZone(kCentralEurope);
  CQSDate date;
  ASSERT_TRUE(date.SetUsingPartialTimeString(CQSText(u"2024/03/05")));
  for (const char* text :
       {"", "2024-03-06", "2024/3/6", "2024/03/06 ", "2024/0x/06", "2024/13/01", "2023/02/29"}) {
    // A refused text must not change the date, which is why the check after the loop still finds 5
    // March.
    EXPECT_FALSE(date.SetUsingPartialTimeString(CQSText::FromUtf8(text))) << text;
  }
  EXPECT_STREQ(date.GetPartialTimeString().get(), "2024/03/05");

  // The day is that of UTC, where the date's own zone has reached the next one.
  date.Set("D:20240306003000+01'00'", QSDateFormat::kPdf);
  // 00:30 at one hour ahead of UTC is 23:30 UTC on the day before.
  EXPECT_STREQ(date.GetPartialTimeString().get(), "2024/03/05");
}

}  // namespace
