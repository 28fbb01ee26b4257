// Classes of characters, and small operations on views of bytes or units.
#pragma once

#include <string>
#include <string_view>

// The byte-order mark, as a unit.
inline constexpr char16_t kMarkUnit = 0xFEFF;

constexpr bool miIsspace(char byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

constexpr bool miUCSIsSpace(char16_t unit) {
  constexpr std::u16string_view kOthers = u"\r \u00A0\u2001\u2002\u2003\u3000\uE009\uFEFF";
  return (unit >= 1 && unit <= '\n') || (unit >= 0x2007 && unit <= 0x200B) ||
         kOthers.find(unit) != kOthers.npos;
}

// Contract only: nothing in Tezra calls it.
constexpr bool miUCSIsComma(char16_t unit) {
  return unit == ',' || unit == 0x3001 || unit == 0xFF0C;
}

// For a quote character, `closing` gets its partner.
// Contract only: nothing in Tezra calls it.
constexpr bool miUCSIsQuote(char16_t unit, char16_t* closing) {
  constexpr std::u16string_view kPairs = u"\"\"''«»‘’‚‛“”„‟‹›";
  const size_t at = kPairs.find(unit);
  if (at != kPairs.npos && closing) *closing = kPairs[at ^ 1];
  return at != kPairs.npos;
}

// Beyond ASCII there are the Arabic, Persian and Devanagari digits.
constexpr bool miUCSIsDigit(char16_t unit, bool asciiOnly) {
  const auto follows = [unit](char16_t zero) { return unit >= zero && unit <= zero + 9; };
  return follows('0') || (!asciiOnly && (follows(0x660) || follows(0x6F0) || follows(0x966)));
}

// Unlike the C library's, these do not depend on the locale.
template <class Char>
constexpr Char AsciiLower(Char character) {
  return character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character;
}

template <class Char>
constexpr Char AsciiUpper(Char character) {
  return character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character;
}

constexpr bool IsSpace(char byte) { return miIsspace(byte); }
constexpr bool IsSpace(char16_t unit) { return miUCSIsSpace(unit); }

template <class Char>
constexpr std::basic_string_view<Char> TrimmedEnd(std::basic_string_view<Char> text) {
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

template <class Char>
constexpr std::basic_string_view<Char> Trimmed(std::basic_string_view<Char> text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  return TrimmedEnd(text);
}

// Where white space is removed.
enum class Strip { kEnds, kEverywhere };

template <class Char>
std::basic_string<Char> Stripped(std::basic_string_view<Char> text, Strip where) {
  std::basic_string<Char> rest(Trimmed(text));
  if (where == Strip::kEverywhere) std::erase_if(rest, [](Char c) { return IsSpace(c); });
  return rest;
}

// As `text.find(sought, from)`, but only where a character of `width` bytes starts.
constexpr size_t FindAligned(std::string_view text, std::string_view sought, size_t from,
                             size_t width) {
  size_t at = text.find(sought, from);
  while (at != text.npos && at % width != 0) at = text.find(sought, at + 1);
  return at;
}
