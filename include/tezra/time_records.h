// Conversions between time records, seconds since 1970 and PDF date strings.
#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string_view>

#include "tezra/types.h"

// The unit of a record's gmtOffset. What a zone has beyond whole units is dropped.
inline constexpr int kMinutesPerZoneUnit = 30;

// How far local time is ahead of UTC at a moment.
inline std::chrono::minutes LocalOffsetAt(std::time_t seconds) {
  std::tm local{};
  localtime_r(&seconds, &local);
  return std::chrono::minutes(local.tm_gmtoff / 60);
}

// How far local time is ahead of UTC when the clock shows the record's date and time.
inline std::chrono::minutes LocalOffsetOf(const QSTimeRec& record) {
  std::tm local{.tm_sec = record.second,
                .tm_min = record.minute,
                .tm_hour = record.hour,
                .tm_mday = record.date,
                .tm_mon = record.month - 1,
                .tm_year = record.year - 1900,
                .tm_isdst = -1};
  std::mktime(&local);
  return std::chrono::minutes(local.tm_gmtoff / 60);
}

// The gmtOffset that is in force locally when the clock shows the record's date and time.
inline int16_t LocalZoneOf(const QSTimeRec& record) {
  return static_cast<int16_t>(LocalOffsetOf(record).count() / kMinutesPerZoneUnit);
}

// How far the record's zone is ahead of UTC. A record holds whole units only, so in the local zone
// this takes the exact offset, such as +05:45, that the units were cut from.
inline std::chrono::minutes ZoneOffsetOf(const QSTimeRec& record) {
  const std::chrono::minutes local = LocalOffsetOf(record);
  if (record.gmtOffset == local.count() / kMinutesPerZoneUnit) return local;
  return std::chrono::minutes(record.gmtOffset * kMinutesPerZoneUnit);
}

inline std::chrono::year_month_day CalendarDayOf(const QSTimeRec& record) {
  return std::chrono::year(record.year) / record.month / record.date;
}

// The record of a moment in the zone with that offset; nothing when its year does not fit.
inline std::optional<QSTimeRec> TimeRecordAt(std::time_t seconds, std::chrono::minutes offset) {
  std::tm clock{};
  if (__builtin_add_overflow(seconds, offset.count() * 60, &seconds) ||
      !gmtime_r(&seconds, &clock) || clock.tm_year < INT16_MIN ||
      clock.tm_year > INT16_MAX - 1900) {
    return std::nullopt;
  }
  const auto field = [](auto value) { return static_cast<int16_t>(value); };
  return QSTimeRec{.year = field(clock.tm_year + 1900),
                   .month = field(clock.tm_mon + 1),
                   .date = field(clock.tm_mday),
                   .hour = field(clock.tm_hour),
                   .minute = field(clock.tm_min),
                   .second = field(clock.tm_sec),
                   .day = field(clock.tm_wday),
                   .gmtOffset = field(offset.count() / kMinutesPerZoneUnit)};
}

// Takes exactly `count` decimal digits off the text, or leaves it as it is.
constexpr std::optional<int16_t> TakeDigits(std::string_view& text, size_t count) {
  if (text.size() < count) return std::nullopt;
  int16_t value = 0;
  for (const char digit : text.substr(0, count)) {
    if (digit < '0' || digit > '9') return std::nullopt;
    value = static_cast<int16_t>(value * 10 + (digit - '0'));
  }
  text.remove_prefix(count);
  return value;
}

// Reads "Z", "+HH" or "+HH'MM", each with or without a last apostrophe. A stump of a zone, or of
// its minutes, counts as absent; an absent zone leaves `zone` as it is.
constexpr bool ParsePdfZone(std::string_view text, int16_t& zone) {
  if (text.starts_with('Z')) {
    zone = 0;
    return true;
  }
  const bool isStump = text.size() < std::string_view("+HH'").size();
  const int sign = text.starts_with('+') ? 1 : text.starts_with('-') ? -1 : 0;
  if (sign == 0) return isStump;
  text.remove_prefix(1);

  const auto hours = TakeDigits(text, 2);
  if (!hours) return isStump;
  if (*hours > 24) return false;
  std::optional<int16_t> minutes;
  if (!text.empty()) {
    if (!text.starts_with('\'')) return false;
    text.remove_prefix(1);
    minutes = TakeDigits(text, 2);
  }
  zone = static_cast<int16_t>(sign * (*hours * 60 + minutes.value_or(0)) / kMinutesPerZoneUnit);
  if (!minutes) return text.size() < std::string_view("MM'").size();
  return text.empty() || text.starts_with('\'');
}

// Reads "D:YYYYMMDDHHMMSS" and a zone; all but the year is optional. A date that ends before its
// seconds is in UTC, one with seconds and no zone is local. The day is not checked against the
// month. On failure the record holds the fields read so far.
inline bool ParsePdfDate(std::string_view text, QSTimeRec& record) {
  struct Field {
    int16_t QSTimeRec::*member;
    size_t digits;
    int16_t least, most;
  };
  static constexpr Field kFields[] = {
      {&QSTimeRec::year, 4, 0, 9999}, {&QSTimeRec::month, 2, 1, 12},
      {&QSTimeRec::date, 2, 1, 31},   {&QSTimeRec::hour, 2, 0, 23},
      {&QSTimeRec::minute, 2, 0, 59}, {&QSTimeRec::second, 2, 0, 59},
  };

  record = {.month = 1, .date = 1};
  if (text.starts_with("D:") || text.starts_with("d:")) text.remove_prefix(2);
  for (const Field& field : kFields) {
    if (text.size() < field.digits) return field.member != &QSTimeRec::year;
    const auto value = TakeDigits(text, field.digits);
    if (!value || *value < field.least || *value > field.most) return false;
    record.*field.member = *value;
    if (field.member == &QSTimeRec::date) {
      record.day = static_cast<int16_t>(std::chrono::weekday(CalendarDayOf(record)).c_encoding());
    }
  }
  record.gmtOffset = LocalZoneOf(record);
  return ParsePdfZone(text, record.gmtOffset);
}
