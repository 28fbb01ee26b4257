// Local time zones for tests.
#pragma once

#include <cstdlib>
#include <ctime>

// An hour east of UTC in winter, and two in summer.
inline constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// Sets the zone for the rest of the test's process.
inline void UseTimeZone(const char* zone) {
  setenv("TZ", zone, /*replace=*/1);
  tzset();
}
