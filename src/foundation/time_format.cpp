// Writing time records as text, and dates in PDF dictionaries.
#include "foundation/time_format.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "foundation/date.h"
#include "foundation/host_error.h"
#include "foundation/local_strings.h"
#include "foundation/str_class.h"
#include "foundation/text.h"
#include "foundation/time_record.h"
#include "tezra/host/application.h"
#include "tezra/host/objects.h"
#include "tezra/time_records.h"
#include "tezra/unicode.h"

namespace {

// Writes time records as text by expanding templates, in which the length of a run of field
// letters selects the form of a value. miTimePrintf walks the template, has Field write each run
// and copies everything else. miTimeRecToStringHostOrUTF16 picks a template for a TimeForm, or
// asks the host to format, and returns a new block. The functions after it put that result into a
// host text, a string record or a PDF dictionary, and miTimeCosDictGetDate reads such an entry
// back.
constexpr std::u16string_view kFieldLetters = u"ymdHhMstjZz";

// An era's year 1 lasts from its first day to the end of that calendar year. So 8 January 1989 is
// year 1 of the first entry, while the day before is 1989 - 1926 + 1 = 64 of the second.
struct Era {
  StrIDS abbreviation;
  StrIDS longName;
  int year, month, date;  // Its first day.
};

// The latest comes first.
constexpr Era kEras[] = {
    {IDS_HEISEI_ABBREV, IDS_HEISEI_LONG, 1989, 1, 8},
    {IDS_SHOWA_ABBREV, IDS_SHOWA_LONG, 1926, 12, 25},
    {IDS_TAISHO_ABBREV, IDS_TAISHO_LONG, 1912, 7, 30},
    {IDS_MEIJI_ABBREV, IDS_MEIJI_LONG, 1868, 9, 8},
};

std::string Printed(const char* format, int value) {
  // Has room for any int with its sign; snprintf would cut a longer result short.
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A run of one has its own format, and a run of two has two digits.
std::string Number(int value, size_t run, const char* single) {
  return run <= 2 ? Printed(run == 1 ? single : "%02d", value) : "";
}

// A run of three is a short name and a run of four a long one; each kind has consecutive ids.
std::string Name(StrIDS firstShort, StrIDS firstLong, int count, int index, size_t run) {
  // A month or weekday out of range gives nothing, rather than an unrelated string from a
  // neighbouring id.
  if (index < 0 || index >= count || run > 4) return "";
  return LocalText(static_cast<StrIDS>((run == 3 ? firstShort : firstLong) + index));
}

std::string EraYear(const QSTimeRec& record, size_t run) {
  for (const Era& era : kEras) {
    // Compares year, then month, then date. With the latest era first, the first one that the
    // record does not precede is the right one.
    if (std::tie(record.year, record.month, record.date) <
        std::tie(era.year, era.month, era.date)) {
      continue;
    }
    const int year = record.year - era.year + 1;
    // A run of one gives the abbreviation and number, a run of two the long name with a special
    // word for year 1, and a longer run the number alone.
    if (run == 1) return LocalText(era.abbreviation) + std::to_string(year);
    if (run > 2) return std::to_string(year);
    return LocalText(era.longName) +
           (year == 1 ? LocalText(IDS_FIRST_EMPEROR_YEAR) : std::to_string(year));
  }
  // Dates before the earliest era keep their calendar year.
  return std::to_string(record.year);
}

// A reader takes a date without a zone to be in the local zone of that date, not of today.
bool IsLocal(const QSTimeRec& record) { return record.gmtOffset == LocalZoneOf(record); }

// The sign is taken from the whole offset, not from the hours, so minus 30 minutes still reads
// -00'30'. With an apostrophe as separator, 330 minutes give +05'30'.
std::string Zone(const QSTimeRec& record, const char* separator) {
  if (record.gmtOffset == 0) return "Z";
  const int minutes = static_cast<int>(std::abs(ZoneOffsetOf(record).count()));
  return Printed(record.gmtOffset > 0 ? "+%02d" : "-%02d", minutes / 60) + separator +
         Printed("%02d", minutes % 60) + separator;
}

// Expects a letter from kFieldLetters. A run length that a letter has no form for mostly yields an
// empty string, so the field vanishes from the output.
std::string Field(const QSTimeRec& record, char16_t letter, size_t run) {
  switch (letter) {
    case 'y':
      if (run == 2) return Printed("%02d", record.year % 100);
      return run == 4 ? Printed("%04d", record.year) : "";
    case 'm':
      if (run <= 2) return Number(record.month, run, "%d");
      return Name(IDS_SHORT_JAN, IDS_LONG_JAN, 12, record.month - 1, run);
    case 'd':
      if (run <= 2) return Number(record.date, run, "%d");
      // Day 0 is Sunday, but the names start with Monday, so Sunday moves to index 6 and the
      // others down by one.
      return Name(IDS_SHORT_MON, IDS_LONG_MON, 7, record.day == 0 ? 6 : record.day - 1, run);
    case 'H':
      // A single letter pads with a space here, so 7 becomes " 7"; months, dates and 12-hour
      // values are not padded.
      return Number(record.hour, run, "%2d");
    case 'h':
      return Number(record.hour > 12 ? record.hour - 12 : record.hour, run, "%d");
    case 'M':
      return Number(record.minute, run, "%2d");
    case 's':
      return Number(record.second, run, "%2d");
    case 't':
      // The count cuts the word: one letter gives "p", two give "pm".
      return std::string(record.hour > 11 ? "pm" : "am", run <= 2 ? run : 0);
    case 'j':
      return EraYear(record, run);
    case 'Z':
      // A single Z leaves out the zone when it is the local one; ZZ writes it regardless.
      return run == 2 || !IsLocal(record) ? Zone(record, "'") : "";
    default:
      return Zone(record, "");
  }
}

// The second byte of a double-byte character can look like a letter or a backslash.
bool IsLeadByte(TZEncoding encoding, char16_t byte) {
  // Bytes 0xA1 to 0xDF are single-byte katakana in Shift-JIS, hence the gap between the ranges.
  return encoding == TZEncoding::kShiftJis && ((byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0);
}

std::string Expanded(const QSTimeRec* record, const char* format) {
  const CTZStr text(format, TZEncoding::kLanguage);
  // One record serves as both template and output, which works because miTimePrintf decodes the
  // template before it writes.
  miTimePrintf(text.get(), record, text.get());
  return std::string(TZStrView(text.get()));
}

QSTimeRec InLocalZone(const QSTimeRec& record) {
  if (IsLocal(record)) return record;
  CQSDate date(&record);
  date.SetLocalTimeOffset();
  return date.GetLocalTime();
}

char* InHostForm(const QSTimeRec& record, const std::string& suffix, bool utf16) {
  if (!utf16) {
    const HostBlock<char> text(HostApplication_FormatTimeRecord(&record));
    return CopyToBlock(text.get() + suffix);
  }
  // The default constructor makes an empty object, which the host call needs to have something to
  // fill.
  const CQSText text;
  HostApplication_FormatTimeRecordText(&record, text.get());
  return CopyToBlock(MarkedText(text.Units() + FromUtf8(suffix)).Bytes());
}

// A PDF date has four digits for its year.
bool HasPdfYear(const QSTimeRec& record) { return record.year >= 0 && record.year <= 9999; }

}  // namespace

void miTimePrintf(TZStr out, const QSTimeRec* record, TZConstStr format) {
  const TZEncoding encoding = TZStrGetEncoding(format);
  // The bytes of an 8-bit template pass through unconverted.
  const bool wide = encoding == TZEncoding::kUnicode || encoding == TZEncoding::kWide;
  // Must precede the assignment to `out`, which may be the same record as `format`.
  const std::u16string units = (wide ? FromBigEndian : FromLatin1)(TZStrView(format));
  TZStrAssign(out, format);
  TZStrTrunc(out, 0);

  for (size_t i = 0; i < units.size();) {
    const char16_t unit = units[i];
    if (kFieldLetters.find(unit) != kFieldLetters.npos) {
      // Each z is a field by itself, while other letters take their whole run. At the end of the
      // template the search gives npos, which std::min brings back to the length.
      const size_t end =
          unit == 'z' ? i + 1 : std::min(units.find_first_not_of(unit, i), units.size());
      const CTZStr field(Field(*record, unit, end - i).c_str(), TZEncoding::kLanguage);
      TZStrCatTZStr(out, {field.get()});
      // A backslash is skipped and what follows is copied literally, so `\d` writes a d. A lone
      // backslash at the end writes nothing and ends the loop.
      i = end;
    } else if (unit != '\\' || ++i < units.size()) {
      // Both bytes of a double-byte character are copied together, so the second is never examined
      // as a field letter or a backslash.
      const size_t end = std::min(i + (IsLeadByte(encoding, units[i]) ? 2 : 1), units.size());
      while (i < end) TZStrCatChar(out, units[i++]);
    }
  }
}

// Gives the caller a block to free, or null when a PDF form is asked for a year outside 0 to 9999.
// The `utf16` flag matters only for the two host forms.
char* miTimeRecToStringHostOrUTF16(const QSTimeRec* record, TimeForm form, bool utf16) {
  const bool isPdfDate =
      form != TimeForm::kReadable && form != TimeForm::kHost && form != TimeForm::kHostLocal;
  if (isPdfDate && !HasPdfYear(*record)) return nullptr;
  switch (form) {
    case TimeForm::kPdf:
      return CopyToBlock(Expanded(record, "D:yyyymmddHHMMssZ"));
    case TimeForm::kReadable:
      return CopyToBlock(Expanded(record, "yyyy.mm.dd HH:MM:ss Z"));
    case TimeForm::kHost:
      return InHostForm(*record, Expanded(record, " Z"), utf16);
    case TimeForm::kHostLocal:
      // The record is moved to the local zone first, so no zone is appended.
      return InHostForm(InLocalZone(*record), "", utf16);
    default:
      return CopyToBlock(Expanded(record, "D:yyyymmddHHMMssZZ"));
  }
}

char* miTimeRecToString(const QSTimeRec* record, TimeForm form) {
  return miTimeRecToStringHostOrUTF16(record, form, /*utf16=*/false);
}

// Fills the caller's own text object, so its handle does not change.
void QSTextFromTimeRec(const QSTimeRec* record, TimeForm form, QSText text) {
  HostData_MakeTextEmpty(text);
  const HostBlock<char> bytes(miTimeRecToString(record, form));
  HostData_CopyTextInto(text, CQSText::FromUtf8(bytes.get()).get());
}

TZStr TZStrNewFromTimeRec(const QSTimeRec* record, TimeForm form) {
  const HostBlock<char> bytes(miTimeRecToStringHostOrUTF16(record, form, /*utf16=*/true));
  // The block may be marked UTF-16 or plain bytes, depending on the form; the mark decides how it
  // is read.
  return TZStrNewFromQSText(CQSText(FromMarkedOrUtf8(TerminatedBytes(bytes.get()))).get());
}

void miTimeCosDictSetDate(CosObj dictionary, QSAtom key, const QSTimeRec* record) {
  if (!record) return HostObjects_DictRemove(dictionary, key);
  const HostBlock<char> block(miTimeRecToString(record, TimeForm::kPdf));
  // Raised before the dictionary is touched, so an unusable year leaves the old entry in place.
  if (!block) RaiseHostError(kErrorBadParameter);
  const std::string_view text = block.get();
  const CosDoc document = HostObjects_GetDocument(dictionary);
  // The string is created in the dictionary's own document, as a direct object.
  HostObjects_DictPut(dictionary, key,
                      HostObjects_NewString(document, kDirect, text.data(), text.size()));
}

bool miTimeCosDictGetDate(CosObj dictionary, QSAtom key, QSTimeRec* record) {
  // Done before the checks, so a wrong object type or a null key leaves year 0 along with the
  // false answer.
  record->year = 0;
  // A host error while fetching or reading the entry also becomes false and does not reach the
  // caller.
  return OrOnHostError(false, [&] {
    if (HostObjects_GetType(dictionary) != CosType::kDict || key == kNullAtom) return false;
    const CTZStr text(TZStrNewFromCosObjImpl(HostObjects_DictGet(dictionary, key)));
    TZStrSetEncoding(text.get(), TZEncoding::kPdfDoc);
    return miTimeStringToTimeRec(TZStrGetBytes(text.get()), record);
  });
}
