// How a string record's bytes are laid out and changed; for the record's own source files.
#pragma once

#include "foundation/str.h"
#include "tezra/unicode.h"

namespace str_storage {

// The bytes that one character takes.
constexpr size_t Width(TZEncoding encoding) {
  return encoding == TZEncoding::kUnicode || encoding == TZEncoding::kWide ? 2 : 1;
}

// What stands before the characters, and is all of an empty text.
constexpr std::string_view Prefix(TZEncoding encoding) {
  return Width(encoding) == 2 ? kUnicodeMark : "";
}

// The bytes of the whole characters.
std::string_view Body(TZConstStr str);

inline int32_t CharCount(TZConstStr str) {
  return static_cast<int32_t>(Body(str).size() / Width(str->encoding));
}

// Raises for a negative size.
size_t CheckedSize(int32_t size);

// Sets text that comes from outside: detects its mark and collapses its language escape.
void SetText(TZStr str, std::string_view bytes, TZEncoding encoding);
// Replace everything, or the characters after the prefix. Neither looks for a language escape.
void SetAll(TZStr str, std::string_view bytes, TZEncoding encoding);
void SetBody(TZStr str, std::string_view body, TZEncoding encoding);
// Replaces `count` characters from `index` on, which must be within the text.
void Splice(TZStr str, int32_t index, int32_t count, std::string_view body);

inline void SetUnits(TZStr str, std::u16string_view units) {
  SetAll(str, MarkedText(units).Bytes(), TZEncoding::kUnicode);
}

}  // namespace str_storage
