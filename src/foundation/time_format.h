// Writing time records as text, and dates in PDF dictionaries.
#pragma once

#include "foundation/str.h"
#include "tezra/types.h"

// Expands a template into `out`, which takes its encoding. A run of one letter is a field, a
// backslash protects the next character, and the rest is copied.
//
//   yy yyyy        year                  H HH, M MM, s ss  hour, minute, second; H, M, s pad
//   m mm mmm mmmm  month, or its name    h hh              hour on a 12-hour clock
//   d dd ddd dddd  day, or weekday name  t tt              a or p, am or pm
//   j jj jjj       year of the era, after its abbreviation, after its long name, alone
//   Z ZZ z         +05'30' unless it is the local zone, the same always, +0530
//
// A run of another length yields nothing.
void miTimePrintf(TZStr out, const QSTimeRec* record, TZConstStr format);

// All but the last two write the zone only when it is not the local one at the record's time. Any
// other number means kPdfWithZone.
enum class TimeForm : int16_t {
  kPdf = 0,          // D:20240305070809-05'00'
  kReadable = 1,     // 2024.03.05 07:08:09 -05'00'
  kHost = 2,         // As the viewer shows times.
  kPdfWithZone = 3,  // Always with the zone.
  kHostLocal = 4,    // As the viewer shows times, moved into the local zone.
};

// A block that the caller frees. It is in the host encoding, except that `utf16` makes the viewer's
// two forms marked text. The PDF forms give null for a year outside 0 to 9999, which they cannot
// write.
char* miTimeRecToStringHostOrUTF16(const QSTimeRec* record, TimeForm form, bool utf16);
char* miTimeRecToString(const QSTimeRec* record, TimeForm form);
void QSTextFromTimeRec(const QSTimeRec* record, TimeForm form, QSText text);
TZStr TZStrNewFromTimeRec(const QSTimeRec* record, TimeForm form);

// A null record removes the key. A record that no PDF date can hold raises kErrorBadParameter.
void miTimeCosDictSetDate(CosObj dictionary, QSAtom key, const QSTimeRec* record);
// False when there is no date to be read; never raises.
bool miTimeCosDictGetDate(CosObj dictionary, QSAtom key, QSTimeRec* record);
