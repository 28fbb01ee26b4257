// Dates and time spans as values. The arithmetic is the host's, and its errors pass to the caller.
#pragma once

#include <compare>

#include "foundation/memory.h"
#include "tezra/host/data.h"

class CQSText;

class CQSTimeSpan {
 public:
  CQSTimeSpan() : span_(HostData_NewTimeSpan()) {}
  explicit CQSTimeSpan(int32_t seconds);
  // The halves of a 64-bit number of seconds.
  CQSTimeSpan(int32_t high, uint32_t low);
  // A decimal number of seconds.
  explicit CQSTimeSpan(const char* text);
  CQSTimeSpan(const CQSTimeSpan& other) : span_(HostData_CopyTimeSpan(other.get())) {}
  CQSTimeSpan& operator=(const CQSTimeSpan& other);

  QSTimeSpan get() const { return span_.get(); }
  // The seconds or the nearest limit; the flag, which may be null, tells which.
  int32_t GetInt32Value(bool* overflowed) const {
    return HostData_GetTimeSpanInt32(get(), overflowed);
  }

  CQSTimeSpan operator+(const CQSTimeSpan& other) const;
  CQSTimeSpan operator-(const CQSTimeSpan& other) const;
  std::strong_ordering operator<=>(const CQSTimeSpan& other) const {
    return HostData_CompareTimeSpans(get(), other.get()) <=> 0;
  }
  bool operator==(const CQSTimeSpan& other) const { return std::is_eq(*this <=> other); }

 private:
  Owned<QSTimeSpan, HostData_DestroyTimeSpan> span_;
};

class CQSCalendarTimeSpan {
 public:
  const QSCalendarSpan* get() const { return &span_; }

  void SetYear(uint32_t years) { span_.years = years; }
  void SetMonth(uint32_t months) { span_.months = months; }
  void SetDay(uint32_t days) { span_.days = days; }
  void SetHour(uint32_t hours) { span_.hours = hours; }
  void SetMinute(uint32_t minutes) { span_.minutes = minutes; }
  void SetSecond(uint32_t seconds) { span_.seconds = seconds; }

  CQSCalendarTimeSpan operator+(const CQSCalendarTimeSpan& other) const;
  CQSCalendarTimeSpan operator-(const CQSCalendarTimeSpan& other) const;
  std::weak_ordering operator<=>(const CQSCalendarTimeSpan& other) const {
    return HostData_CompareCalendarSpans(get(), other.get()) <=> 0;
  }
  bool operator==(const CQSCalendarTimeSpan& other) const { return std::is_eq(*this <=> other); }

 private:
  QSCalendarSpan span_;
};

// A moment, and the zone in which it is shown.
class CQSDate {
 public:
  CQSDate() : date_(HostData_NewDate()) {}
  explicit CQSDate(const QSTimeRec* record) : CQSDate() { Set(record); }
  CQSDate(const CQSDate& other) : date_(HostData_CopyDate(other.get())) {}
  CQSDate& operator=(const CQSDate& other);

  QSDate get() const { return date_.get(); }

  void Set(const QSTimeRec* record) { HostData_SetDateFromTimeRecord(get(), record); }
  void Set(const char* text, QSDateFormat format) {
    HostData_SetDateFromString(get(), text, format);
  }
  void SetToCurrentLocalTime() { HostData_SetDateToLocalNow(get()); }
  void SetToCurrentUTCTime() { HostData_SetDateToUTCNow(get()); }
  // Keeps the moment and moves it into the local zone.
  void SetLocalTimeOffset() { HostData_SetDateLocalOffset(get()); }

  // In the date's own zone.
  QSTimeRec GetLocalTime() const { return HostData_GetDateLocalRecord(get()); }
  QSTimeRec GetUTCTime() const { return HostData_GetDateUTCRecord(get()); }
  HostBlock<char> GetTimeString(QSDateFormat format) const {
    return HostBlock<char>(HostData_DateToString(get(), format));
  }

  // The day in UTC, written exactly as 2024/03/05. Neither raises: they answer false or null.
  bool SetUsingPartialTimeString(const CQSText& text);
  HostBlock<char> GetPartialTimeString() const;

  CQSDate& operator+=(const CQSTimeSpan& span);
  CQSDate& operator-=(const CQSTimeSpan& span);
  CQSDate& operator+=(const CQSCalendarTimeSpan& span);
  CQSDate& operator-=(const CQSCalendarTimeSpan& span);
  CQSDate operator+(const CQSTimeSpan& span) const { return CQSDate(*this) += span; }
  CQSDate operator+(const CQSCalendarTimeSpan& span) const { return CQSDate(*this) += span; }
  CQSTimeSpan operator-(const CQSDate& other) const;
  std::weak_ordering operator<=>(const CQSDate& other) const {
    return HostData_CompareDates(get(), other.get()) <=> 0;
  }
  bool operator==(const CQSDate& other) const { return std::is_eq(*this <=> other); }

 private:
  Owned<QSDate, HostData_DestroyDate> date_;
};
