// Reduces "mailto:" addresses to the fields of a mail form.
#include "foundation/mail_address.h"

#include <algorithm>
#include <utility>

#include "foundation/ascii.h"

namespace {

constexpr std::string_view kMailScheme = "mailto:";
constexpr std::string_view kBodyField = "body";
// The fields that a mail form has. A mail program takes others, among them attachments by path.
constexpr std::string_view kFormFields[] = {"to", "cc", "subject", kBodyField};

int HexValue(char c) { return IsAsciiDigit(c) ? c - '0' : AsciiLower(c) - 'a' + 10; }

// The byte that the text has at `i`, decoding an escape, and how many characters it takes.
std::pair<int, size_t> ByteAt(std::string_view text, size_t i) {
  if (text[i] == '%' && i + 2 < text.size() && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2])) {
    return {HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]), 3};
  }
  return {static_cast<unsigned char>(text[i]), 1};
}

std::string Decoded(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size();) {
    const auto [byte, length] = ByteAt(text, i);
    bytes += static_cast<char>(byte);
    i += length;
  }
  return bytes;
}

// The text up to its first line break, written raw or as an escape.
std::string_view UpToLineBreak(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto [byte, length] = ByteAt(text, i);
    if (byte == '\r' || byte == '\n') return text.substr(0, i);
    i += length;
  }
  return text;
}

}  // namespace

std::string MailFormAddress(std::string_view url) {
  if (url.size() < kMailScheme.size() ||
      !EqualsIgnoringCase(url.substr(0, kMailScheme.size()), kMailScheme)) {
    return std::string(url);
  }
  std::string_view rest = url.substr(kMailScheme.size());
  rest = rest.substr(0, rest.find('#'));
  const size_t query = rest.find('?');
  std::string reduced(url.substr(0, kMailScheme.size()));
  reduced += UpToLineBreak(rest.substr(0, query));
  if (query == std::string_view::npos) return reduced;

  char separator = '?';
  std::string_view fields = rest.substr(query + 1);
  while (!fields.empty()) {
    const size_t end = std::min(fields.find('&'), fields.size());
    const std::string_view field = fields.substr(0, end);
    fields.remove_prefix(std::min(end + 1, fields.size()));
    const size_t equals = std::min(field.find('='), field.size());
    // A mail program decodes a field's name, so "%61ttach" is "attach".
    const std::string name = ToAsciiLower(Decoded(field.substr(0, equals)));
    if (std::find(std::begin(kFormFields), std::end(kFormFields), name) == std::end(kFormFields)) {
      continue;
    }
    reduced += separator;
    reduced += name == kBodyField ? field : UpToLineBreak(field);
    separator = '&';
  }
  return reduced;
}
