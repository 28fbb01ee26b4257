// The handles and records of the host's dates and time spans.
#pragma once

#include <cstdint>

// A moment in the years 0 to 9999, and the zone in which it is shown.
using QSDate = struct _t_QSDateRec*;

// A signed number of seconds.
using QSTimeSpan = struct _t_QSTimeSpanRec*;

// A span whose length depends on where in the calendar it starts.
struct QSCalendarSpan {
  uint32_t years = 0;
  uint32_t months = 0;
  uint32_t days = 0;
  uint32_t hours = 0;
  uint32_t minutes = 0;
  uint32_t seconds = 0;
};

enum class QSDateFormat : int8_t {
  kPdf = 1,  // D:20240305070809+01'00'
};
