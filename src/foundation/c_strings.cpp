// Measures, copies, compares and searches terminated strings.
#include "foundation/c_strings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tezra/numbers.h"
#include "tezra/unicode.h"

namespace {

constexpr size_t kUnlimited = SIZE_MAX;

enum class Case { kMatters, kIgnored };

// The byte, or the big-endian unit, at a position.
char16_t CharacterAt(const char* text, size_t width) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  return width == 1 ? bytes[0] : bytes[0] << 8 | bytes[1];
}

int Compare(const char* a, const char* b, size_t width, size_t size, Case letterCase) {
  for (size_t at = 0; size - at >= width; at += width) {
    char16_t x = CharacterAt(a + at, width);
    char16_t y = CharacterAt(b + at, width);
    if (letterCase == Case::kIgnored) {
      x = AsciiLower(x);
      y = AsciiLower(y);
    }
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) break;
  }
  return 0;
}

size_t CommonWidth(const char* a, const char* b) { return IsMarked(a) && IsMarked(b) ? 2 : 1; }

std::string Joined(const char* head, const char* tail) {
  if (!IsMarked(head)) return std::string(head) + tail;
  const MarkedText joined(FromBigEndian(TerminatedBytes(head)) +
                          FromMarkedOrUtf8(TerminatedBytes(tail)));
  return std::string(joined.Bytes());
}

size_t TerminatorSize(std::string_view bytes) { return IsMarked(bytes) ? 2 : 1; }

void CopyTerminated(char* destination, std::string_view bytes) {
  const size_t terminator = TerminatorSize(bytes);
  std::memmove(destination, bytes.data(), bytes.size());
  std::memset(destination + bytes.size(), 0, terminator);
}

// Copies bytes that fit the area and zeroes the rest of it.
char* Fill(char* area, size_t size, std::string_view bytes) {
  std::memmove(area, bytes.data(), bytes.size());
  std::memset(area + bytes.size(), 0, size - bytes.size());
  return area + size;
}

// Bytes that are not UTF-8 are taken to be one character each.
std::string_view Cut(std::string_view bytes, size_t size) {
  return bytes.size() > size && IsUtf8(bytes) ? CutUtf8(bytes, size) : bytes.substr(0, size);
}

const char16_t* PointerAt(const char16_t* units, size_t index) {
  return index == std::u16string_view::npos ? nullptr : units + index;
}

std::u16string UnitsOfCharacter(char32_t character) {
  std::u16string units;
  AppendCharacter(units, character);
  return units;
}

}  // namespace

size_t miStrlen(const char* text) { return TerminatedBytes(text).size(); }

size_t miUCSStrlen(const void* units) {
  size_t size = 0;
  while (CharacterAt(static_cast<const char*>(units) + size, 2) != 0) size += 2;
  return size;
}

char* miStrcpy(char* destination, const char* source) {
  CopyTerminated(destination, TerminatedBytes(source));
  return destination;
}

char* miStrcat(char* destination, const char* source) {
  CopyTerminated(destination, Joined(destination, source));
  return destination;
}

char* miStrncpy(char* destination, const char* source, size_t size) {
  if (IsMarked(source) && size >= 2) return miWideStrncpy(destination, source, size / 2 * 2);
  miStrncpy_Standard(destination, source, size);
  return destination;
}

char* miWideStrncpy(char* destination, const char* source, size_t size) {
  size_t kept = std::min(miUCSStrlen(source), size < 2 ? 0 : size / 2 * 2 - 2);
  if (kept > 0 && IsHighSurrogate(CharacterAt(source + kept - 2, 2)) &&
      IsLowSurrogate(CharacterAt(source + kept, 2))) {
    kept -= 2;
  }
  return Fill(destination, size, {source, kept});
}

char* miStrncpy_Standard(char* destination, const char* source, size_t size) {
  return size == 0 ? destination : Fill(destination, size, Cut(source, size - 1));
}

bool miStrncat(char* destination, const char* source, size_t size) {
  std::string joined = Joined(destination, source);
  const bool fits = joined.size() + TerminatorSize(joined) <= size;
  miStrncpy(destination, joined.append(kTerminatorSize, 0).c_str(), size);
  return fits;
}

int miSnprintf(char* buffer, size_t size, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int length = miVsnprintf(buffer, size, format, arguments);
  va_end(arguments);
  return length;
}

int miVsnprintf(char* buffer, size_t size, const char* format, va_list arguments) {
  char* formatted = nullptr;
  const int length = vasprintf(&formatted, format, arguments);
  const Owned<char*, std::free> whole(length < 0 ? nullptr : formatted);
  if (size > 0) Fill(buffer, size, whole ? Cut(std::string_view(formatted, length), size - 1) : "");
  return length;
}

char* miItoa(int32_t value, std::span<char, kItoaBufferSize> buffer) {
  *std::to_chars(buffer.data(), &buffer.back(), value).ptr = 0;
  return buffer.data();
}

int32_t miAtoi(const char* text) {
  return Saturate(static_cast<double>(std::strtoll(text, nullptr, 10)));
}

int miStrcmp(const char* a, const char* b) {
  return Compare(a, b, CommonWidth(a, b), kUnlimited, Case::kMatters);
}

int miStricmp(const char* a, const char* b) { return miStrnicmp(a, b, kUnlimited); }

int miStrncmp(const char* a, const char* b, size_t size) {
  return CommonWidth(a, b) == 2 ? miUCSStrncmp(a, b, size) : miStrnicmp(a, b, size);
}

int miStrnicmp(const char* a, const char* b, size_t size) {
  return Compare(a, b, CommonWidth(a, b), size, Case::kIgnored);
}

int miUCSStrncmp(const char* a, const char* b, size_t size) {
  return Compare(a, b, 2, size, Case::kMatters);
}

int miUCSStrnicmp(const char* a, const char* b, size_t size) {
  return Compare(a, b, 2, size, Case::kIgnored);
}

bool miStrEq(const char* a, const char* b) { return a && b ? miStrcmp(a, b) == 0 : a == b; }

bool miStrEmpty(const char* text) {
  return IsMarked(text) ? CharacterAt(text + kUnicodeMark.size(), 2) == 0 : !text || !*text;
}

const char* miStrchr(const char* text, char16_t character) {
  if (IsMarked(text)) return miUCSStrchr_(text + kUnicodeMark.size(), character);
  return character <= 0xFF ? std::strchr(text, character) : nullptr;
}

const char* miStrrchr(const char* text, char16_t character) {
  if (!IsMarked(text)) return character <= 0xFF ? std::strrchr(text, character) : nullptr;
  const char* last = nullptr;
  while ((text = miUCSStrchr_(text + 2, character))) last = text;
  return last;
}

const char* miStrstr(const char* text, const char* sought) { return std::strstr(text, sought); }

const char* miUCSStrchr_(const char* units, char16_t character) {
  for (; CharacterAt(units, 2) != 0; units += 2) {
    if (CharacterAt(units, 2) == character) return units;
  }
  return nullptr;
}

const char* miUCSStrstr(const char* units, const char* sought) {
  const size_t size = miUCSStrlen(sought);
  for (; CharacterAt(units, 2) != 0; units += 2) {
    if (miUCSStrncmp(units, sought, size) == 0) return units;
  }
  return nullptr;
}

const char16_t* miUCSStrstr(const char16_t* units, const char16_t* sought) {
  return *units == 0 ? nullptr : PointerAt(units, std::u16string_view(units).find(sought));
}

const char16_t* miUCSStrchr(const char16_t* units, char32_t character) {
  return PointerAt(units, std::u16string_view(units).find(UnitsOfCharacter(character)));
}

const char16_t* miUCSStrrchr(const char16_t* units, char32_t character) {
  return PointerAt(units, std::u16string_view(units).rfind(UnitsOfCharacter(character)));
}
