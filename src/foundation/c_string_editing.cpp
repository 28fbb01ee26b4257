// Strips, replaces and extracts parts of terminated strings.
#include <algorithm>
#include <cstring>

#include "foundation/c_strings.h"
#include "foundation/host_error.h"
#include "tezra/unicode.h"

namespace {

constexpr size_t kAbsent = std::string_view::npos;

// Matches as miStrncmp does: units exactly, bytes without regard to case. Empty never occurs.
size_t Find(std::string_view text, std::string_view sought, size_t from, bool units) {
  if (sought.empty()) return kAbsent;
  if (units) return FindAligned(text, sought, from, 2);
  const auto found =
      std::ranges::search(text.substr(from), sought, {}, AsciiLower<char>, AsciiLower<char>);
  return found.empty() ? kAbsent : found.begin() - text.begin();
}

// A string's bytes, as they would stand inside `text`.
std::string_view AsPartOf(const char* text, const char* part) {
  const bool marked = IsMarked(text) && IsMarked(part);
  return TerminatedBytes(part).substr(marked ? kUnicodeMark.size() : 0);
}

bool StripUnits(char16_t* units, Strip where) {
  const std::u16string rest = Stripped<char16_t>(units, where);
  *std::ranges::copy(rest, units).out = 0;
  return !rest.empty();
}

bool StripString(char* text, Strip where) {
  if (IsMarked(text)) {
    const MarkedText rest(Stripped<char16_t>(FromBigEndian(TerminatedBytes(text)), where));
    return !miStrEmpty(miStrcpy(text, rest.Terminated()));
  }
  return *std::strcpy(text, Stripped<char>(text, where).c_str()) != 0;
}

}  // namespace

size_t miCountStr(const char* text, const char* sought) {
  const std::string_view bytes = TerminatedBytes(text);
  const std::string_view part = AsPartOf(text, sought);
  size_t count = 0;
  for (size_t at = 0; (at = Find(bytes, part, at, IsMarked(text))) != kAbsent; at += part.size()) {
    ++count;
  }
  return count;
}

char* miStrlwr(char* text) {
  std::ranges::transform(std::string_view(text), text, AsciiLower<char>);
  return text;
}

char* miStrupr(char* text) {
  std::ranges::transform(std::string_view(text), text, AsciiUpper<char>);
  return text;
}

void miTranslate(char* text, char from, char to) {
  std::replace(text, text + std::strlen(text), from, to);
}

void miSubstituteDots(char* path) {
  std::string text = path;
  // Single dots go first, or ".." would take one for the folder to leave.
  for (size_t at = 0; (at = text.find("/./", at)) != kAbsent;) text.erase(at, 2);
  for (size_t at; (at = text.find("/../")) != kAbsent;) {
    // The root is its own parent.
    const size_t segment = at == 0 ? 1 : text.rfind('/', at - 1) + 1;
    text.erase(segment, at + 4 - segment);
  }
  std::strcpy(path, text.c_str());
}

bool miStrip(char* text) { return StripString(text, Strip::kEnds); }

bool miStripAll(char* text) { return StripString(text, Strip::kEverywhere); }

bool miUCSStrip(char16_t* units) { return StripUnits(units + (*units == kMarkUnit), Strip::kEnds); }

bool miUCSStripAll(char16_t* units) { return StripUnits(units, Strip::kEverywhere); }

void miReplaceStr(std::span<char> destination, const char* source, const char* sought,
                  const char* replacement) {
  miReplaceStrEx(destination, source, AsPartOf(source, sought), AsPartOf(source, replacement));
}

void miReplaceStrEx(std::span<char> destination, const char* source, std::string_view sought,
                    std::string_view replacement) {
  std::string_view rest = TerminatedBytes(source);
  std::string result;
  for (size_t at; (at = Find(rest, sought, 0, IsMarked(source))) != kAbsent;) {
    result.append(rest, 0, at).append(replacement);
    rest.remove_prefix(at + sought.size());
  }
  result.append(rest).append(2, 0);
  if (result.size() > destination.size()) RaiseHostError(kErrorBadParameter);
  std::ranges::copy(result, destination.begin());
}

const char* miSnarf(const char* text, const char* opening, const char* closing, char* out,
                    size_t maximum) {
  *out = 0;
  if (!text) return nullptr;
  if (!miStrEmpty(opening)) {
    const size_t at = Find(text, opening, 0, false);
    if (at == kAbsent) return nullptr;
    text += at + std::strlen(opening);
  }
  if (miStrEmpty(closing)) {
    miStrncpy_Standard(out, text, maximum);
    return text + std::strlen(out);
  }
  const std::string_view rest = text;
  const size_t end = Find(rest, closing, 0, false);
  miStrncpy_Standard(out, std::string(rest.substr(0, end)).c_str(), maximum + 1);
  return text + (end <= maximum ? end + std::strlen(closing) : std::strlen(out));
}

HostBlock<char> miSnarfEntry(const char* text, size_t* index, bool escapesCommasOnly) {
  const char* next = text + *index;
  while (miIsspace(*next)) ++next;

  std::string entry;
  for (bool quoted = false; *next != 0;) {
    const char byte = *next++;
    if (byte == ',' && !quoted) break;
    if (byte == '"') {
      quoted = !quoted;
    } else if (byte != '\\') {
      entry += byte;
    } else if (escapesCommasOnly) {
      if (*next != ',') entry += byte;
      if (*next != 0) entry += *next++;
    } else if (*next != 0) {
      const char escaped = *next++;
      entry += escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped;
    }
  }
  *index = next - text;
  return HostBlock<char>(CopyToBlock(TrimmedEnd<char>(entry)));
}
