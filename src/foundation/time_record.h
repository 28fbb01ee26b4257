// The clock, and filling time records from it or from PDF date strings.
#pragma once

#include <ctime>

#include "tezra/types.h"

// Seconds since the start of 1970 in UTC.
std::time_t miTimeSecs();

// The minutes by which local time is now ahead of UTC.
int16_t miTimeGMTOffset();

// The local time at that moment, or now for 0. A year that no record can hold changes nothing.
void miTimeGetTime(QSTimeRec* record, std::time_t seconds);

// See ParsePdfDate. Null is no date.
bool miTimeStringToTimeRec(const char* text, QSTimeRec* record);
