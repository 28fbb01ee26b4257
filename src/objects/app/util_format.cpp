// The formats of `util.printf` and `util.printx`, written without the C library's printf so that
// no format text of a script ever reaches it, and in the same way whatever the locale.
#include "objects/app/util_format.h"

#include <glib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <ranges>

#include "tezra/unicode.h"

namespace {

constexpr std::u16string_view kSeparatorStyles = u"0123";
constexpr std::u16string_view kFlags = u"+- 0#";
constexpr std::u16string_view kSizeLetters = u"hlL";
constexpr int kDefaultStyle = 1;

// The longest results, as documents have always had them.
constexpr size_t kLongestInteger = 128;
constexpr size_t kLongestNumber = 513;
// Widths and precisions beyond the longest result plus this change nothing that is kept.
constexpr size_t kBeyondAnyNumber = 1024;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

struct Specification {
  int style = kDefaultStyle;
  std::u16string text = u"%";  // As written, for one that is no conversion.
  std::u16string flags;
  size_t width = 0;
  std::optional<size_t> precision;

  bool Has(char16_t flag) const { return flags.find(flag) != flags.npos; }
};

// Reads digits, saturating, and keeps them in the text of the format item.
size_t TakeNumber(std::u16string_view format, size_t& at, Specification& specification) {
  size_t number = 0;
  for (; at < format.size() && IsDigit(format[at]); ++at) {
    number = std::min(number * 10 + (format[at] - u'0'), kLongestNumber + kBeyondAnyNumber);
    specification.text += format[at];
  }
  return number;
}

// Reads what follows a "%" up to its conversion letter; false for a malformed one.
bool TakeSpecification(std::u16string_view format, size_t& at, Specification& specification) {
  const auto next = [&] { return at < format.size() ? format[at] : u'\0'; };
  if (next() == u',') {
    ++at;
    const size_t style = kSeparatorStyles.find(next());
    if (next() == u'\0' || style == kSeparatorStyles.npos) return false;
    specification.style = static_cast<int>(style);
    ++at;
  }
  for (; next() != u'\0' && kFlags.find(next()) != kFlags.npos; ++at) {
    specification.flags += next();
    specification.text += next();
  }
  specification.width = TakeNumber(format, at, specification);
  if (next() == u'.') {
    specification.text += u'.';
    ++at;
    if (!IsDigit(next())) return false;
    specification.precision = TakeNumber(format, at, specification);
  }
  // Sizes mean nothing to script values, and are dropped.
  for (; next() != u'\0' && kSizeLetters.find(next()) != kSizeLetters.npos; ++at) {
    specification.text += next();
  }
  return true;
}

// Places sign and digits in the field's width, as printf does.
std::string Justify(const Specification& specification, const std::string& sign,
                    const std::string& digits, bool zeroPadding) {
  const size_t width = std::min(specification.width, kLongestNumber + kBeyondAnyNumber);
  const size_t length = sign.size() + digits.size();
  if (length >= width) return sign + digits;
  const std::string padding(width - length, zeroPadding ? '0' : ' ');
  if (specification.Has(u'-')) return sign + digits + padding;
  return zeroPadding ? sign + padding + digits : padding + sign + digits;
}

std::string SignOf(const Specification& specification, bool negative) {
  if (negative) return "-";
  if (specification.Has(u'+')) return "+";
  return specification.Has(u' ') ? " " : "";
}

std::string FormatInteger(const Specification& specification, int32_t value) {
  const int64_t magnitude = std::abs(static_cast<int64_t>(value));
  std::string digits = std::to_string(magnitude);
  if (specification.precision) {
    const size_t precision = std::min(*specification.precision, kLongestNumber + kBeyondAnyNumber);
    if (precision == 0 && value == 0) digits.clear();
    if (digits.size() < precision) digits.insert(0, precision - digits.size(), '0');
  }
  const bool zeros =
      specification.Has(u'0') && !specification.Has(u'-') && !specification.precision;
  return Justify(specification, SignOf(specification, value < 0), digits, zeros);
}

std::string FormatFixed(const Specification& specification, double value, size_t precision) {
  std::string digits;
  const bool finite = std::isfinite(value);
  if (!finite) {
    digits = std::isnan(value) ? "nan" : "inf";
  } else {
    char buffer[400 + kLongestNumber + kBeyondAnyNumber];
    const auto end = std::to_chars(buffer, std::end(buffer), std::abs(value),
                                   std::chars_format::fixed, static_cast<int>(precision));
    digits.assign(buffer, end.ptr);
    if (precision == 0 && specification.Has(u'#')) digits += '.';
  }
  const bool zeros = finite && specification.Has(u'0') && !specification.Has(u'-');
  return Justify(specification, SignOf(specification, std::signbit(value)), digits, zeros);
}

// Halves, and fractions of the last digit from 0.499 on, round away from zero. A precision too
// great to scale by is left to the formatting.
double RoundForPrecision(double value, size_t precision) {
  const double scale = std::pow(10.0, static_cast<double>(precision));
  const double scaled = std::abs(value) * scale;
  if (!std::isfinite(scaled) || scaled == 0) return value;
  double remainder = std::fmod(scaled, 1.0);
  double rounded = scaled - remainder;
  if (remainder >= 0.499) rounded += 1;
  return std::copysign(rounded / scale, value);
}

// Groups the digits before the decimal mark, which styles 2 and 3 make a comma.
std::string ApplySeparatorStyle(const std::string& text, int style, size_t longest) {
  const size_t mark = std::min(text.find('.'), text.size());
  std::string tail = text.substr(mark);
  if (!tail.empty() && style >= 2) tail[0] = ',';
  std::string head;
  for (int count = 0; const char c : std::views::reverse(std::string_view(text).substr(0, mark))) {
    if (c >= '0' && c <= '9') {
      if (count == 3) {
        if (style == 0) head += ',';
        if (style == 2) head += '.';
        count = 0;
      }
      ++count;
    }
    head += c;
  }
  std::ranges::reverse(head);
  return (head + tail).substr(0, longest);
}

std::string Grouped(const Specification& specification, std::string text, size_t longest) {
  text.resize(std::min(text.size(), longest));
  return specification.style == kDefaultStyle
             ? text
             : ApplySeparatorStyle(text, specification.style, longest + 1);
}

std::string FormatNumber(const Specification& specification, double value) {
  // Without a precision the number is rounded to units, but written with six decimals and cut.
  const size_t precision = specification.precision.value_or(0);
  const size_t kept = std::min(precision, kLongestNumber + kBeyondAnyNumber);
  std::string text = FormatFixed(specification, RoundForPrecision(value, kept),
                                 specification.precision ? kept : 6);
  text.resize(std::min(text.size(), kLongestNumber));
  const size_t mark = std::min(text.find('.'), text.size());
  if (mark + kept + 1 < text.size()) text.resize(mark + kept + 1);
  return specification.style == kDefaultStyle
             ? text
             : ApplySeparatorStyle(text, specification.style, kLongestNumber);
}

std::u16string Hexadecimal(int32_t value) {
  std::u16string digits;
  auto bits = static_cast<uint32_t>(value);
  do {
    digits.insert(digits.begin(), u"0123456789ABCDEF"[bits & 0xF]);
    bits >>= 4;
  } while (bits != 0);
  return digits;
}

std::u16string Ascii(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

std::optional<std::u16string> FormatPrintf(std::u16string_view format,
                                           const std::vector<const PrintfArgument*>& values) {
  format = format.substr(0, std::min(format.find(u'\0'), format.size()));
  std::u16string result;
  auto value = values.begin();
  for (size_t at = 0; at < format.size();) {
    if (format[at] != u'%') {
      result += format[at++];
      continue;
    }
    ++at;
    Specification specification;
    if (!TakeSpecification(format, at, specification)) return std::nullopt;
    if (at == format.size()) {
      result += specification.text;
      break;
    }
    const char16_t conversion = format[at++];
    const bool consumes = std::u16string_view(u"dfsx").find(conversion) != std::u16string::npos;
    if (!consumes) {
      result += specification.text;
      result += conversion;
      continue;
    }
    if (value == values.end()) return std::nullopt;
    const PrintfArgument& argument = **value++;
    switch (conversion) {
      case u'd':
        result += Ascii(Grouped(specification, FormatInteger(specification, argument.AsInteger()),
                                kLongestInteger));
        break;
      case u'f':
        result += Ascii(FormatNumber(specification, argument.AsNumber()));
        break;
      case u's':
        result += argument.AsString();
        break;
      default:
        result += Hexadecimal(argument.AsInteger());
    }
  }
  return result;
}

std::u16string FormatPrintx(std::u16string_view mask, std::u16string_view source) {
  enum class Case { kKeep, kUpper, kLower } mode = Case::kKeep;
  std::u16string result;
  const auto append = [&](char32_t c) {
    if (mode == Case::kUpper) c = g_unichar_toupper(c);
    if (mode == Case::kLower) c = g_unichar_tolower(c);
    AppendCharacter(result, c);
  };
  // Copies the next character of the source that passes the test, dropping those before it.
  const auto copyNext = [&](auto&& wanted) {
    while (!source.empty()) {
      const char32_t c = TakeCharacter(source);
      if (wanted(c)) return append(c);
    }
  };
  while (!mask.empty()) {
    switch (const char32_t c = TakeCharacter(mask)) {
      case U'?':
        copyNext([](char32_t) { return true; });
        break;
      case U'X':
        copyNext([](char32_t s) { return g_unichar_isalnum(s) != 0; });
        break;
      case U'A':
        copyNext([](char32_t s) { return g_unichar_isalpha(s) != 0; });
        break;
      case U'9':
        copyNext([](char32_t s) { return g_unichar_isdigit(s) != 0; });
        break;
      case U'*':
        while (!source.empty()) append(TakeCharacter(source));
        break;
      case U'\\':
        if (mask.empty()) return result;
        append(TakeCharacter(mask));
        break;
      case U'>':
        mode = Case::kUpper;
        break;
      case U'<':
        mode = Case::kLower;
        break;
      case U'=':
        mode = Case::kKeep;
        break;
      default:
        append(c);
    }
  }
  return result;
}
