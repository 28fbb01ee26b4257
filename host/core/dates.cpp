// Dates, time spans and the calendar arithmetic between them.
#include "core/dates.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

#include "core/error.h"
#include "core/memory.h"
#include "tezra/host/application.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/data.h"
#include "tezra/time_records.h"

namespace host {
namespace {

using namespace std::chrono;

constexpr const char* kDateOutOfRange = "The date is out of range.";
constexpr const char* kSpanOutOfRange = "The time span is out of range.";
constexpr int kLastYear = 9999;

template <class T>
int32_t Compare(T a, T b) {
  // Gives -1, 0 or 1. Subtracting the values themselves could overflow.
  return (a > b) - (a < b);
}

QSTimeRec RecordOf(sys_seconds moment, minutes offset) {
  const auto record = TimeRecordAt(moment.time_since_epoch().count(), offset);
  // The year is checked after the offset is applied, so a moment just inside the range can still
  // be refused for its offset. Four digits are thus enough for every year that is formatted.
  Require(record && record->year >= 0 && record->year <= kLastYear, kDateOutOfRange);
  return *record;
}

QSTimeRec RecordOf(const _t_QSDateRec& date) { return RecordOf(date.moment, date.offset); }

void Set(QSDate date, sys_seconds moment, minutes offset) {
  // Comes before the assignment, so a date that is refused keeps its old value.
  RecordOf(moment, offset);  // Raises beyond the range.
  Deref(date) = {moment, offset};
}

minutes LocalOffset(sys_seconds moment) { return LocalOffsetAt(moment.time_since_epoch().count()); }

int64_t Sum(int64_t a, int64_t b, int sign) {
  int64_t sum = 0;
  // The builtins return true on overflow. Subtraction has its own, as negating the smallest 64-bit
  // number would itself overflow.
  Require(!(sign > 0 ? __builtin_add_overflow(a, b, &sum) : __builtin_sub_overflow(a, b, &sum)),
          kSpanOutOfRange);
  return sum;
}

// The two parts of a calendar span that cannot be converted into each other.
struct Length {
  int64_t months = 0;
  int64_t seconds = 0;
};

// Widened to 64 bits before multiplying, so large fields do not wrap. One day, 2 hours, 3 minutes
// and 4 seconds give ((24 + 2) * 60 + 3) * 60 + 4 = 93784 seconds.
Length LengthOf(const QSCalendarSpan* span) {
  const QSCalendarSpan& s = Deref(span);
  return {.months = int64_t{s.years} * 12 + s.months,
          .seconds = ((int64_t{s.days} * 24 + s.hours) * 60 + s.minutes) * 60 + s.seconds};
}

// Carries months into years and seconds up to days, but never days into months: 1 year 11 months
// plus 2 months is 25 months, or 2 years 1 month.
QSCalendarSpan Sum(Length a, Length b, int sign) {
  const auto field = [](int64_t value) {
    // Also refuses a negative result: -1 month divides to 0 years, but leaves a remainder of -1.
    Require(std::in_range<uint32_t>(value), kSpanOutOfRange);
    return static_cast<uint32_t>(value);
  };
  const Length sum{a.months + sign * b.months, a.seconds + sign * b.seconds};
  return {.years = field(sum.months / 12),
          .months = field(sum.months % 12),
          .days = field(sum.seconds / 86400),
          .hours = field(sum.seconds / 3600 % 24),
          .minutes = field(sum.seconds / 60 % 60),
          .seconds = field(sum.seconds % 60)};
}

void Move(QSDate date, Length length, int sign) {
  // A chrono year holds only about 32767 either way, so a larger count of months could wrap into a
  // year that looks valid.
  Require(length.months <= (kLastYear + 1) * 12, kDateOutOfRange);
  // The day as seen at the date's own offset, which may differ from the day in UTC.
  const year_month_day from = CalendarDayOf(RecordOf(Deref(date)));
  const year_month month = from.year() / from.month() + months(sign * length.months);
  // A day that the new month lacks becomes its last one: 31 January 2023 plus one month is 28
  // February.
  const year_month_day to = month / std::min(from.day(), (month / last).day());
  // Moving by whole days keeps the time of day.
  const sys_seconds moved = date->moment + (sys_days(to) - sys_days(from));
  // The seconds follow the months, so 31 January 2023 plus one month and one day is 1 March. Set
  // checks the final moment only.
  Set(date, sys_seconds(seconds(Sum(moved.time_since_epoch().count(), length.seconds, sign))),
      date->offset);
}

void RequireKnown(QSDateFormat format) {
  Require(format == QSDateFormat::kPdf, "There is no such date format.");
}

// The format must take the six fields as integers in exactly this order.
std::string Formatted(const QSTimeRec& record, const char* format) {
  char text[64];
  std::snprintf(text, sizeof text, format, record.year, record.month, record.date, record.hour,
                record.minute, record.second);
  return text;
}

std::string DisplayTextOf(const QSTimeRec* record) {
  return Formatted(Deref(record), "%04d-%02d-%02d %02d:%02d:%02d");
}

}  // namespace

_t_QSDateRec LocalNow() {
  const sys_seconds now = floor<seconds>(system_clock::now());
  // The offset is that of the same instant, so the two agree even when the clocks change between
  // calls.
  return {now, LocalOffset(now)};
}

std::string PdfDateOf(const _t_QSDateRec& date) {
  const int east = static_cast<int>(date.offset.count());
  char zone[16] = "Z";
  if (east != 0) {
    // The sign is written apart from the absolute values, since both quotient and remainder of a
    // negative offset would carry one: -210 minutes is -03'30'.
    std::snprintf(zone, sizeof zone, "%c%02d'%02d'", east > 0 ? '+' : '-', std::abs(east) / 60,
                  std::abs(east) % 60);
  }
  return Formatted(RecordOf(date), "D:%04d%02d%02d%02d%02d%02d") + zone;
}

void HostAuxiliary_GetCurrentTimeRecord(QSTimeRec* record) { Deref(record) = RecordOf(LocalNow()); }

char* HostApplication_FormatTimeRecord(const QSTimeRec* record) {
  return CopyToBlock(DisplayTextOf(record));
}

void HostApplication_FormatTimeRecordText(const QSTimeRec* record, QSText text) {
  HostData_SetTextFromPDFText(text, DisplayTextOf(record).c_str());
}

QSDate HostData_NewDate() { return new _t_QSDateRec; }

QSDate HostData_CopyDate(QSDate date) { return new _t_QSDateRec(Deref(date)); }

void HostData_DestroyDate(QSDate date) { delete date; }

void HostData_ResetDate(QSDate date) { Deref(date) = {}; }

void HostData_CopyDateInto(QSDate source, QSDate target) { Deref(target) = Deref(source); }

void HostData_SetDateFromTimeRecord(QSDate date, const QSTimeRec* record) {
  const QSTimeRec& r = Deref(record);
  const auto within = [](int value, int least, int most) {
    return value >= least && value <= most;
  };
  // The plain ranges come first because chrono's month and day reliably hold only values up to
  // 255. The ok() then catches days that a month lacks, such as 31 April. A second of 60 is
  // refused.
  Require(within(r.month, 1, 12) && within(r.date, 1, 31) && CalendarDayOf(r).ok() &&
              within(r.hour, 0, 23) && within(r.minute, 0, 59) && within(r.second, 0, 59),
          "There is no such date or time.");
  const minutes offset(r.gmtOffset * kMinutesPerZoneUnit);
  const seconds timeOfDay = hours(r.hour) + minutes(r.minute) + seconds(r.second);
  // The record is in local time, so the offset is taken off: 12:00 at +120 minutes is stored as
  // 10:00 UTC.
  Set(date, sys_days(CalendarDayOf(r)) + timeOfDay - offset, offset);
}

void HostData_SetDateFromString(QSDate date, const char* text, QSDateFormat format) {
  RequireKnown(format);
  QSTimeRec record;
  // The record is used only after the parser has accepted the text; whether its fields form a real
  // date is checked in the next call.
  Require(text && ParsePdfDate(text, record), "The text is not a date.");
  HostData_SetDateFromTimeRecord(date, &record);
}

void HostData_SetDateToLocalNow(QSDate date) { Deref(date) = LocalNow(); }

// Only the moment is kept; the local offset is dropped.
void HostData_SetDateToUTCNow(QSDate date) { Deref(date) = {.moment = LocalNow().moment}; }

// The instant stays the same and only its clock reading changes. The offset is the one in force at
// that moment, not today's.
void HostData_SetDateLocalOffset(QSDate date) {
  const sys_seconds moment = Deref(date).moment;
  Set(date, moment, LocalOffset(moment));
}

// Local here means at the date's own offset, which need not be that of this computer.
QSTimeRec HostData_GetDateLocalRecord(QSDate date) { return RecordOf(Deref(date)); }

QSTimeRec HostData_GetDateUTCRecord(QSDate date) { return RecordOf(Deref(date).moment, 0min); }

char* HostData_DateToString(QSDate date, QSDateFormat format) {
  RequireKnown(format);
  return CopyToBlock(PdfDateOf(Deref(date)));
}

// Offsets play no part: 12:00 at +120 minutes equals 10:00 UTC.
int32_t HostData_CompareDates(QSDate a, QSDate b) {
  return Compare(Deref(a).moment, Deref(b).moment);
}

void HostData_DateDifference(QSDate a, QSDate b, QSTimeSpan result) {
  // Negative when a is the earlier one.
  Deref(result).seconds = (Deref(a).moment - Deref(b).moment).count();
}

void HostData_AddTimeSpan(QSDate date, QSTimeSpan span) {
  // With no months, Move lands on the same calendar day, and only the seconds count. A negative
  // span moves the date back.
  Move(date, {.seconds = Deref(span).seconds}, +1);
}

void HostData_SubtractTimeSpan(QSDate date, QSTimeSpan span) {
  Move(date, {.seconds = Deref(span).seconds}, -1);
}

void HostData_AddCalendarSpan(QSDate date, const QSCalendarSpan* span) {
  Move(date, LengthOf(span), +1);
}

// Does not always undo an addition: 31 January 2023 plus one month is 28 February, and minus one
// month is then 28 January.
void HostData_SubtractCalendarSpan(QSDate date, const QSCalendarSpan* span) {
  Move(date, LengthOf(span), -1);
}

QSTimeSpan HostData_NewTimeSpan() { return new _t_QSTimeSpanRec; }

QSTimeSpan HostData_CopyTimeSpan(QSTimeSpan span) { return new _t_QSTimeSpanRec(Deref(span)); }

void HostData_DestroyTimeSpan(QSTimeSpan span) { delete span; }

void HostData_CopyTimeSpanInto(QSTimeSpan source, QSTimeSpan target) {
  Deref(target) = Deref(source);
}

void HostData_SetTimeSpanSeconds(QSTimeSpan span, int32_t seconds) {
  Deref(span).seconds = seconds;
}

void HostData_SetTimeSpanSeconds64(QSTimeSpan span, int32_t high, uint32_t low) {
  // Only the high half carries the sign; the low one is unsigned and fills the lower bits
  // unchanged: -1 and 0xFFFFFFFF make -1.
  Deref(span).seconds = int64_t{high} << 32 | low;
}

void HostData_SetTimeSpanFromString(QSTimeSpan span, const char* text) {
  // Null is treated as an empty text, which from_chars refuses.
  const std::string_view digits = text ? text : "";
  int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The text must end where the number does, so "3600s" is refused. A minus sign is accepted, a
  // plus sign or leading space is not.
  Require(error == std::errc() && *end == '\0', "The text is not a number of seconds.");
  Deref(span).seconds = value;
}

int32_t HostData_GetTimeSpanInt32(QSTimeSpan span, bool* overflowed) {
  // A span that does not fit gives the nearest limit: 3000000000 becomes 2147483647, with the flag
  // set. The flag may be null.
  const int64_t nearest = std::clamp<int64_t>(Deref(span).seconds, INT32_MIN, INT32_MAX);
  if (overflowed) *overflowed = nearest != span->seconds;
  return static_cast<int32_t>(nearest);
}

int32_t HostData_CompareTimeSpans(QSTimeSpan a, QSTimeSpan b) {
  return Compare(Deref(a).seconds, Deref(b).seconds);
}

void HostData_AddTimeSpans(QSTimeSpan a, QSTimeSpan b, QSTimeSpan result) {
  // The sum is complete before it is stored, so the result may be one of the operands.
  Deref(result).seconds = Sum(Deref(a).seconds, Deref(b).seconds, +1);
}

void HostData_SubtractTimeSpans(QSTimeSpan a, QSTimeSpan b, QSTimeSpan result) {
  Deref(result).seconds = Sum(Deref(a).seconds, Deref(b).seconds, -1);
}

int32_t HostData_CompareCalendarSpans(const QSCalendarSpan* a, const QSCalendarSpan* b) {
  // A month counts as chrono's mean of 30.436875 days, so one month is longer than 30 days and
  // shorter than 31. This holds for comparing only; Move uses real months.
  const auto mean = [](Length length) { return months(length.months) + seconds(length.seconds); };
  return Compare(mean(LengthOf(a)), mean(LengthOf(b)));
}

void HostData_AddCalendarSpans(const QSCalendarSpan* a, const QSCalendarSpan* b,
                               QSCalendarSpan* result) {
  Deref(result) = Sum(LengthOf(a), LengthOf(b), +1);
}

void HostData_SubtractCalendarSpans(const QSCalendarSpan* a, const QSCalendarSpan* b,
                                    QSCalendarSpan* result) {
  // Nothing is borrowed from the months: 1 month minus 1 day leaves -86400 seconds and raises.
  Deref(result) = Sum(LengthOf(a), LengthOf(b), -1);
}

}  // namespace host
