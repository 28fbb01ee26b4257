// The clock, and filling time records from it or from PDF date strings.
#include "foundation/time_record.h"

#include "tezra/host/auxiliary.h"
#include "tezra/time_records.h"

std::time_t miTimeSecs() { return std::time(nullptr); }

int16_t miTimeGMTOffset() { return static_cast<int16_t>(LocalOffsetAt(miTimeSecs()).count()); }

void miTimeGetTime(QSTimeRec* record, std::time_t seconds) {
  if (seconds == 0) {
    HostAuxiliary_GetCurrentTimeRecord(record);
  } else if (const auto local = TimeRecordAt(seconds, LocalOffsetAt(seconds))) {
    *record = *local;
  }
}

bool miTimeStringToTimeRec(const char* text, QSTimeRec* record) {
  return ParsePdfDate(text ? text : "", *record);
}
