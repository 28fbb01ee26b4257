// Dates and time spans as values.
#include "foundation/date.h"

#include <cstdio>

#include "foundation/host_error.h"
#include "foundation/text.h"
#include "tezra/time_records.h"

// Wraps the host's time spans, calendar spans and dates, handing the wrapped objects to host calls
// that do the arithmetic. Sums and differences go into a new local object that is returned, so
// both operands keep their values, while the compound operators on a date change its own host
// object. The day-string pair goes through a QSTimeRec in UTC and turns host errors into false or
// null; elsewhere they pass to the caller.
CQSTimeSpan::CQSTimeSpan(int32_t seconds) : CQSTimeSpan() {
  HostData_SetTimeSpanSeconds(get(), seconds);
}

CQSTimeSpan::CQSTimeSpan(int32_t high, uint32_t low) : CQSTimeSpan() {
  HostData_SetTimeSpanSeconds64(get(), high, low);
}

CQSTimeSpan::CQSTimeSpan(const char* text) : CQSTimeSpan() {
  HostData_SetTimeSpanFromString(get(), text);
}

// Copies into the host object this span already owns, so a handle taken earlier from get() stays
// valid.
CQSTimeSpan& CQSTimeSpan::operator=(const CQSTimeSpan& other) {
  HostData_CopyTimeSpanInto(other.get(), get());
  return *this;
}

CQSTimeSpan CQSTimeSpan::operator+(const CQSTimeSpan& other) const {
  CQSTimeSpan sum;
  HostData_AddTimeSpans(get(), other.get(), sum.get());
  return sum;
}

CQSTimeSpan CQSTimeSpan::operator-(const CQSTimeSpan& other) const {
  CQSTimeSpan difference;
  HostData_SubtractTimeSpans(get(), other.get(), difference.get());
  return difference;
}

CQSCalendarTimeSpan CQSCalendarTimeSpan::operator+(const CQSCalendarTimeSpan& other) const {
  CQSCalendarTimeSpan sum;
  HostData_AddCalendarSpans(get(), other.get(), &sum.span_);
  return sum;
}

CQSCalendarTimeSpan CQSCalendarTimeSpan::operator-(const CQSCalendarTimeSpan& other) const {
  CQSCalendarTimeSpan difference;
  HostData_SubtractCalendarSpans(get(), other.get(), &difference.span_);
  return difference;
}

CQSDate& CQSDate::operator=(const CQSDate& other) {
  // The reset comes before the copy, so assigning a date to itself would wipe the source without
  // this test.
  if (this != &other) {
    HostData_ResetDate(get());
    HostData_CopyDateInto(other.get(), get());
  }
  return *this;
}

bool CQSDate::SetUsingPartialTimeString(const CQSText& text) {
  const std::string bytes = text.Utf8();
  // The length is tested first, which keeps indexes 4 and 7 in range. 2024/3/5 has 8 bytes instead
  // of 10 and is refused.
  if (bytes.size() != std::string_view("yyyy/mm/dd").size() || bytes[4] != '/' || bytes[7] != '/') {
    return false;
  }
  const auto number = [&](size_t start, size_t digits) {
    std::string_view rest = std::string_view(bytes).substr(start);
    return TakeDigits(rest, digits);
  };
  const auto year = number(0, 4);
  const auto month = number(5, 2);
  const auto day = number(8, 2);
  if (!year || !month || !day) return false;

  const QSTimeRec record{.year = *year, .month = *month, .date = *day};
  // No range is checked above, so 2024/13/01 gets this far; a host error raised for the record
  // becomes false.
  return CatchHostError([&] { Set(&record); }) == kNoError;
}

HostBlock<char> CQSDate::GetPartialTimeString() const {
  // An error from reading the date or from copying the text gives a null block.
  return HostBlock<char>(OrOnHostError<char*>(nullptr, [&] {
    const QSTimeRec record = GetUTCTime();
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", record.year, record.month, record.date);
    return CopyToBlock(text);
  }));
}

CQSDate& CQSDate::operator+=(const CQSTimeSpan& span) {
  HostData_AddTimeSpan(get(), span.get());
  return *this;
}

CQSDate& CQSDate::operator-=(const CQSTimeSpan& span) {
  HostData_SubtractTimeSpan(get(), span.get());
  return *this;
}

CQSDate& CQSDate::operator+=(const CQSCalendarTimeSpan& span) {
  HostData_AddCalendarSpan(get(), span.get());
  return *this;
}

CQSDate& CQSDate::operator-=(const CQSCalendarTimeSpan& span) {
  HostData_SubtractCalendarSpan(get(), span.get());
  return *this;
}

// The order matters: this date is the minuend and the other is taken from it.
CQSTimeSpan CQSDate::operator-(const CQSDate& other) const {
  CQSTimeSpan difference;
  HostData_DateDifference(get(), other.get(), difference.get());
  return difference;
}
