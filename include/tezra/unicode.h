// The three forms that text takes, and the conversions between them:
//   std::string     the host encoding, which is UTF-8
//   std::u16string  native 16-bit units, as the engine has them
//   MarkedText      FE FF and big-endian units, as PDF strings and stored files have them
#pragma once

#include <optional>
#include <string>
#include <string_view>

inline constexpr char16_t kReplacementCharacter = 0xFFFD;
inline constexpr std::string_view kUnicodeMark = "\xFE\xFF";

constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
constexpr bool IsUtf8Continuation(char byte) { return (byte & 0xC0) == 0x80; }

// Takes the first character off non-empty units. A lone surrogate comes back as it is.
constexpr char32_t TakeCharacter(std::u16string_view& units) {
  char32_t character = units.front();
  units.remove_prefix(1);
  if (IsHighSurrogate(character) && !units.empty() && IsLowSurrogate(units.front())) {
    character = 0x10000 + ((character - 0xD800) << 10) + (units.front() - 0xDC00);
    units.remove_prefix(1);
  }
  return character;
}

// Takes the first character off non-empty UTF-8; of a malformed or overlong sequence it takes one
// byte and answers nothing. An encoded surrogate comes back as it is, for the caller to judge.
constexpr std::optional<char32_t> TakeCharacter(std::string_view& bytes) {
  const auto lead = static_cast<unsigned char>(bytes.front());
  bytes.remove_prefix(1);
  if (lead < 0x80) return lead;
  if (lead < 0xC0 || lead > 0xF4) return std::nullopt;

  const size_t following = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
  char32_t character = lead & (0x3F >> following);
  for (size_t i = 0; i < following; ++i) {
    if (i == bytes.size() || !IsUtf8Continuation(bytes[i])) return std::nullopt;
    character = character << 6 | (bytes[i] & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (character < kSmallest[following] || character > 0x10FFFF) return std::nullopt;
  bytes.remove_prefix(following);
  return character;
}

inline void AppendCharacter(std::u16string& units, char32_t character) {
  if (character >= 0x10000) {
    units += static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
    character = 0xDC00 + (character & 0x3FF);
  }
  units += static_cast<char16_t>(character);
}

inline void AppendCharacter(std::string& bytes, char32_t character) {
  const int following = (character >= 0x80) + (character >= 0x800) + (character >= 0x10000);
  constexpr char32_t kLeads[] = {0, 0xC0, 0xE0, 0xF0};
  bytes += static_cast<char>(kLeads[following] | character >> 6 * following);
  for (int i = following - 1; i >= 0; --i) {
    bytes += static_cast<char>(0x80 | (character >> 6 * i & 0x3F));
  }
}

// A lone surrogate becomes U+FFFD, so the result is always valid.
inline std::string ToUtf8(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(units.size());
  while (!units.empty()) {
    const char32_t character = TakeCharacter(units);
    AppendCharacter(bytes, IsSurrogate(character) ? kReplacementCharacter : character);
  }
  return bytes;
}

// What is not UTF-8 becomes U+FFFD.
inline std::u16string FromUtf8(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size());
  while (!bytes.empty()) {
    const char32_t character = TakeCharacter(bytes).value_or(kReplacementCharacter);
    AppendCharacter(units, IsSurrogate(character) ? kReplacementCharacter : character);
  }
  return units;
}

constexpr bool IsUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto character = TakeCharacter(bytes);
    if (!character || IsSurrogate(*character)) return false;
  }
  return true;
}

// The longest start of the text that has at most `size` bytes and splits no character.
constexpr std::string_view CutUtf8(std::string_view bytes, size_t size) {
  while (size > 0 && size < bytes.size() && IsUtf8Continuation(bytes[size])) --size;
  return bytes.substr(0, size);
}

inline std::u16string FromLatin1(std::string_view bytes) {
  std::u16string units;
  units.reserve(bytes.size());
  for (const unsigned char byte : bytes) units += byte;
  return units;
}

constexpr bool IsMarked(std::string_view bytes) { return bytes.starts_with(kUnicodeMark); }
constexpr bool IsMarked(const char* text) {
  return text && text[0] == kUnicodeMark[0] && text[1] == kUnicodeMark[1];
}
// Whether other readers would take single bytes for UTF-16 by their start: some read FF FE as the
// mark of little-endian units. Such a text is written marked instead.
constexpr bool PassesForMarked(std::string_view bytes) {
  return IsMarked(bytes) || bytes.starts_with("\xFF\xFE");
}

// The bytes before the terminator, which is a zero unit in marked text and a zero byte otherwise.
// Null is empty. Only for the C interfaces, whose strings carry no length: whoever passes marked
// text there must end it with a zero unit. Bytes of known length never go through here.
constexpr std::string_view TerminatedBytes(const char* text) {
  if (!IsMarked(text)) return text ? text : "";
  size_t size = kUnicodeMark.size();
  while (text[size] != 0 || text[size + 1] != 0) size += 2;
  return {text, size};
}

// The units of big-endian bytes, after their mark if they have one. An odd last byte is ignored.
inline std::u16string FromBigEndian(std::string_view bytes) {
  if (IsMarked(bytes)) bytes.remove_prefix(kUnicodeMark.size());
  std::u16string units(bytes.size() / 2, 0);
  for (size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) << 8 |
                                     static_cast<unsigned char>(bytes[2 * i + 1]));
  }
  return units;
}

// The units of a string that crosses an interface as marked text or else in the host encoding.
inline std::u16string FromMarkedOrUtf8(std::string_view bytes) {
  return IsMarked(bytes) ? FromBigEndian(bytes) : FromUtf8(bytes);
}

class MarkedText {
 public:
  explicit MarkedText(std::u16string_view units = {}) : bytes_(kUnicodeMark) {
    bytes_.reserve(2 * units.size() + 3);
    for (const char16_t unit : units) {
      bytes_ += static_cast<char>(unit >> 8);
      bytes_ += static_cast<char>(unit & 0xFF);
    }
    bytes_ += '\0';  // With the string's own terminator, a zero unit.
  }

  // The mark and the units, without terminator.
  std::string_view Bytes() const { return {bytes_.data(), bytes_.size() - 1}; }
  // The same, followed by a zero unit.
  const char* Terminated() const { return bytes_.c_str(); }
  std::u16string Units() const { return FromBigEndian(Bytes()); }

 private:
  std::string bytes_;
};
