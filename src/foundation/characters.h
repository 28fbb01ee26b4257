// Classes of characters, and trimming by them.
#pragma once

#include <string_view>

constexpr bool miIsspace(char byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

constexpr bool miUCSIsSpace(char16_t unit) {
  constexpr std::u16string_view kOthers = u"\r \u00A0\u2001\u2002\u2003\u3000\uE009\uFEFF";
  return (unit >= 1 && unit <= '\n') || (unit >= 0x2007 && unit <= 0x200B) ||
         kOthers.find(unit) != kOthers.npos;
}

constexpr bool miUCSIsComma(char16_t unit) {
  return unit == ',' || unit == 0x3001 || unit == 0xFF0C;
}

// For a quote character, `closing` gets its partner.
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
