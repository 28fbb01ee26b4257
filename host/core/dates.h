// Dates as the host's own code uses them.
#pragma once

#include <chrono>
#include <string>

#include "tezra/types.h"

struct _t_QSDateRec {
  std::chrono::sys_seconds moment{};
  std::chrono::minutes offset{};
};

struct _t_QSTimeSpanRec {
  int64_t seconds = 0;
};

namespace host {

// The present moment in the local zone.
_t_QSDateRec LocalNow();

// The date in its own zone, which is always written.
std::string PdfDateOf(const _t_QSDateRec& date);

}  // namespace host
