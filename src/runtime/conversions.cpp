// Host data as script values and back.
#include "runtime/conversions.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/c_strings.h"
#include "foundation/geometry.h"
#include "foundation/time_record.h"
#include "foundation/unix/locale.h"
#include "runtime/typed_values.h"
#include "tezra/numbers.h"
#include "tezra/time_records.h"
#include "tezra/unicode.h"

namespace {

// Converts rectangles, colours, times and texts between host records and script values. Rectangles
// and colours travel as arrays whose order comes from the constant tables below, so that reading
// and writing agree. Texts share one path: Classify drops leading space and settles the type, and
// TypedValue builds the matching value, which keeps the type queries in step with the conversions.
// Wide text is first reduced to UTF-8 with ASCII digits and then judged by the 8-bit rules.
struct ColorSpace {
  PDColorSpace space;
  std::string_view name;
  int32_t components;
};

// Stands apart because SpaceNamed also falls back to it. With no components, the loops over a
// colour's values do nothing.
constexpr ColorSpace kTransparent{PDColorSpace::kNone, "T", 0};
constexpr ColorSpace kColorSpaces[] = {
    {PDColorSpace::kGray, "G", 1},
    {PDColorSpace::kRGB, "RGB", 3},
    {PDColorSpace::kCMYK, "CMYK", 4},
    kTransparent,
};

// The order of the script array, used in both directions: index 0 is left and index 3 is bottom.
constexpr std::array kSides = {&QSFixedRect::left, &QSFixedRect::top, &QSFixedRect::right,
                               &QSFixedRect::bottom};

constexpr std::string_view kDatePrefix = "D:";
// Comes to 23 characters; a longer text is not taken for a date.
constexpr size_t kLongestDate = std::string_view("D:YYYYMMDDHHMMSS+HH'MM'").size();

const ColorSpace& SpaceNamed(const char* name) {
  const auto* found = std::ranges::find(kColorSpaces, TerminatedBytes(name), &ColorSpace::name);
  return found == std::end(kColorSpaces) ? kTransparent : *found;
}

// Null when it cannot be read.
TZVal Element(TZContext context, TZObject array, int32_t index) {
  const TZVal element = TZValCreate(context, kTemporary);
  return TZObjectGet(array, NewValue(context, index), element) ? element : nullptr;
}

std::string_view WithoutLeadingSpace(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  return text;
}

bool IsDecimal(std::string_view text) {
  // Drops a single sign, so "-5" passes but "--5" fails on the sign that is left.
  if (text.starts_with('-') || text.starts_with('+')) text.remove_prefix(1);
  const size_t points = std::ranges::count(text, '.');
  // Asks for at least one digit besides the point: ".5" passes, while ".", "+" and the empty text
  // do not. Two points, as in "1.2.3", fail as well.
  return points <= 1 && text.size() > points && text.find_first_not_of(".0123456789") == text.npos;
}

bool LooksLikeDate(std::string_view text) {
  // Looks at the prefix, the length and the set of characters, not at their order. "D:99"
  // therefore counts as a date, and whether it can be parsed shows only in TypedValue.
  return text.starts_with(kDatePrefix) && text.size() > kDatePrefix.size() &&
         text.size() <= kLongestDate &&
         Trimmed(text.substr(kDatePrefix.size())).find_first_not_of("-+'0123456789Z") == text.npos;
}

// A text without its leading space, and what it looks like.
struct TypedText {
  std::string text;
  TZTextType type = TZTextType::kPlain;
};

TypedText Classify(std::string_view whole) {
  const std::string text(WithoutLeadingSpace(whole));
  if (text == "true" || text == "false") return {text, TZTextType::kBoolean};
  if (LooksLikeDate(text)) return {text, TZTextType::kDate};
  // Plain text comes back empty, since TypedValue then uses the original with its leading space.
  if (!IsDecimal(text)) return {};
  // "2.50" reads as 2 and as 2.5, so it is a fraction; "2.0" gives 2 both ways and is an integer.
  // Without a point the two are not compared, so a row of digits is an integer however long it is.
  const bool isFraction =
      text.find('.') != text.npos && miAtoi(text.c_str()) != mdAtof(text.c_str());
  return {text, isFraction ? TZTextType::kFraction : TZTextType::kInteger};
}

char16_t AsciiDigitOrSame(char16_t unit) {
  if (!miUCSIsDigit(unit, /*asciiOnly=*/false)) return unit;
  // Finds the script's own zero by stepping down while the units are still digits, which relies on
  // its ten digits being consecutive. U+0663 steps down to U+0660 and becomes '3'.
  char16_t zero = unit;
  while (miUCSIsDigit(zero - 1, /*asciiOnly=*/false)) --zero;
  return u'0' + (unit - zero);
}

TypedText Classify(std::u16string_view whole) {
  std::u16string units(std::ranges::find_if_not(whole, miUCSIsSpace), whole.end());
  // Stricter than the 8-bit form: "5." is an integer there but plain here, and a space or control
  // character after the first visible one makes even a date plain.
  if (units.ends_with(u'.') || std::ranges::any_of(units, [](char16_t u) { return u <= ' '; })) {
    return {};
  }
  // Dates keep their digits, so one written in the digits of another script fails the ASCII test
  // of LooksLikeDate and ends up plain.
  if (!units.starts_with(u"D:")) std::ranges::transform(units, units.begin(), AsciiDigitOrSame);
  return Classify(ToUtf8(units));
}

template <class Text>
TZVal TypedValue(TZContext context, const Text& whole) {
  const auto [text, type] = Classify(whole);
  if (type == TZTextType::kPlain) return NewValue(context, whole);
  if (type == TZTextType::kBoolean) return NewValue(context, text == "true");
  // Adding zero turns "-0" into 0.
  if (type != TZTextType::kDate) return NewValue(context, mdAtof(text.c_str()) + 0.0);

  const TZVal date = TZValCreate(context, kTemporary);
  if (QSTimeRec time; miTimeStringToTimeRec(text.c_str(), &time)) TZValSetTime(date, &time);
  return date;
}

}  // namespace

TZObject QTZObjectFromFixedRect(TZContext context, const QSFixedRect* rect) {
  return NewArray(context, std::views::transform(
                               kSides, [&](auto side) { return FixedToCoordinate(rect->*side); }));
}

QSBool QTZValueToFixedRect(TZContext context, TZVal value, QSFixedRect* rect) {
  // Tests for an object and not for an array, so another object with readable elements 0 to 3
  // serves too.
  if (TZValGetType(value) != TZValType::kObject) return false;
  const TZObject array = TZValGetObject(value, kTemporary);
  for (int32_t index = 0; const auto side : kSides) {
    const TZVal element = Element(context, array, index++);
    if (!element) return false;
    rect->*side = DoubleToFixed(TZValGetDouble(element));
  }
  return true;
}

void QTZUtilInitPDColorValue(PDColorSpace* space, const char* name) {
  *space = SpaceNamed(name).space;
}

TZObject QTZUtilNewColor(TZContext context, const PDColorValueRec* color) {
  // The transparent space is in the table as well, so it gives ["T"] and not null.
  const auto* space = std::ranges::find(kColorSpaces, color->space, &ColorSpace::space);
  if (space == std::end(kColorSpaces)) return nullptr;
  const TZObject array = NewArray(context);
  DefineProperty(array, 0, space->name);
  for (int32_t i = 0; i < space->components; ++i) {
    DefineProperty(array, i + 1, FixedToCoordinate(color->value[i]));
  }
  return array;
}

QSBool QTZUtilUnloadColor(TZContext context, TZVal value, PDColorValue color) {
  *color = {PDColorSpace::kNone};
  const TZObject array = TZValGetObject(value, kTemporary);
  if (!TZObjectIsArrayObject(array)) return false;

  // An unknown name in the first element counts as transparent, and the call still succeeds.
  const ColorSpace& space = SpaceNamed(TZValGetString(Element(context, array, 0), kTemporary));
  color->space = space.space;
  for (int32_t i = 0; i < space.components; ++i) {
    const QSFixed component = DoubleToFixed(TZValGetDouble(Element(context, array, i + 1)));
    color->value[i] = std::clamp<QSFixed>(component, 0, kFixedOne);
  }
  return true;
}

void TZValSetTime(TZVal value, const QSTimeRec* time) {
  using namespace std::chrono;
  // Checks the fields' ranges but not the length of the month, so day 31 of a 30-day month goes on
  // to CalendarDayOf.
  if (time->month < 1 || time->month > 12 || time->date < 1 || time->date > 31) {
    return TZValSetDate(value, NAN);
  }
  // Taking the zone offset away leads from local time to UTC: 12:00 at +02:00 is 10:00. The
  // milliseconds in the sum also set its unit, which is the one that a script Date counts in.
  const auto moment = sys_days(CalendarDayOf(*time)) + hours(time->hour) + minutes(time->minute) -
                      ZoneOffsetOf(*time) + seconds(time->second) + milliseconds(time->millisecond);
  TZValSetDate(value, static_cast<double>(moment.time_since_epoch().count()));
}

QSBool TZValGetTime(TZVal value, QSTimeRec* time) {
  using namespace std::chrono;
  const double date = TZValGetDate(value);
  if (std::isnan(date)) return false;
  const milliseconds moment(static_cast<int64_t>(date));
  // Rounds down, not towards zero, so that moments before 1970 keep a positive remainder: -1500 ms
  // becomes -2 s and 500 ms.
  const seconds second = floor<seconds>(moment);
  // The offset is asked for at the moment converted, not for the present, since it can differ
  // through the year.
  const auto local = TimeRecordAt(second.count(), LocalOffsetAt(second.count()));
  if (!local) return false;
  *time = *local;
  // TimeRecordAt was given whole seconds only, so the rest is filled in here.
  time->millisecond = static_cast<int16_t>((moment - second).count());
  return true;
}

TZTextType QTZUtilGetValueType(const char* text) { return Classify(TerminatedBytes(text)).type; }

TZTextType QTZUtilGetValueTypeUCS(const char* text) {
  return Classify(FromMarkedOrUtf8(TerminatedBytes(text))).type;
}

TZVal QTZUtilStringToValue(TZContext context, const char* text) {
  const std::string_view bytes = TerminatedBytes(text);
  // Marked text goes by the wide rules, which accept digits of other scripts; unmarked text goes
  // by the 8-bit ones.
  return IsMarked(bytes) ? TypedValue(context, FromBigEndian(bytes)) : TypedValue(context, bytes);
}

TZVal QTZUtilStringToValueUCS(TZContext context, const char* text, size_t size) {
  return TypedValue(context, FromBigEndian({text, size}));
}

TZTextType ValueTypeOfBytes(std::string_view text) { return Classify(text).type; }

TZVal ValueOfBytes(TZContext context, std::string_view text) { return TypedValue(context, text); }
