// Changes the text of string records.
#include <algorithm>

#include "foundation/characters.h"
#include "foundation/host_error.h"
#include "foundation/str_class.h"
#include "foundation/str_storage.h"

using namespace str_storage;
using enum TZEncoding;

namespace {

std::string BytesOf(char16_t character, TZEncoding encoding) {
  // High byte first, as in a kUnicode buffer. The result takes the last Width bytes, so U+20AC
  // gives 20 AC in a 16-bit string and AC alone in an 8-bit one.
  const char bytes[] = {static_cast<char>(character >> 8), static_cast<char>(character)};
  return {std::end(bytes) - Width(encoding), std::end(bytes)};
}

bool InRange(TZConstStr str, int32_t index) { return index >= 0 && index < CharCount(str); }

void SpliceConverted(TZStr str, int32_t index, int32_t count, TZConstStr insert) {
  // Converting a copy leaves `insert` as it was and lets it be `str` itself, since the spliced
  // bytes lie in a record of their own.
  const CTZStr converted(TZStrCopySetEncodingImpl(insert, str->encoding));
  Splice(str, index, count, Body(converted.get()));
}

void ReplaceAll(TZStr str, std::string_view sought, std::string_view replacement) {
  if (sought.empty()) return;
  std::string_view rest = Body(str);
  std::string body;
  // Goes from left to right and never searches what it has put in: "aaa" with "aa" replaced by "b"
  // gives "ba". The result grows in a separate string because the views point into buffers that
  // SetBody may change.
  for (size_t at; (at = FindAligned(rest, sought, 0, Width(str->encoding))) != rest.npos;) {
    body.append(rest, 0, at).append(replacement);
    rest.remove_prefix(at + sought.size());
  }
  SetBody(str, body.append(rest), str->encoding);
}

void StripRecord(TZStr str, Strip where) {
  const std::string_view bytes = TZStrView(str);
  // Marked text has to be stripped by units, because a byte 20 may be half of a character such as
  // U+2041.
  if (IsMarked(bytes)) {
    SetAll(str, MarkedText(Stripped<char16_t>(FromBigEndian(bytes), where)).Bytes(), str->encoding);
  } else {
    SetAll(str, Stripped(bytes, where), str->encoding);
  }
}

std::string AsReference(char32_t character) {
  switch (character) {
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '&':
      return "&amp;";
  }
  // The number is decimal: "/" becomes "&#47;" and U+20AC becomes "&#8364;".
  if (character == '/' || character > 0x7F) return "&#" + std::to_string(character) + ';';
  return {static_cast<char>(character)};
}

}  // namespace

void TZStrCatChar(TZStr str, char16_t character) {
  TZStrInsertChar(str, character, CharCount(str));
}

void TZStrCatTZStr(TZStr str, std::initializer_list<TZConstStr> parts) {
  for (const TZConstStr part : parts) {
    // The count is taken anew for each part, so every part lands behind the one before it.
    if (part && !TZStrIsNull(part)) SpliceConverted(str, CharCount(str), 0, part);
  }
}

void TZStrPrepend(TZStr str, const char* bytes) {
  // For a kUnicode record, bytes without a mark first become a kPdfDoc record, which
  // SpliceConverted then turns into units.
  SpliceConverted(str, 0, 0, CTZStr(bytes, str->encoding).get());
}

void TZStrInsertChar(TZStr str, char16_t character, int32_t index) {
  if (index < 0) return;
  Splice(str, std::min(index, CharCount(str)), 0, BytesOf(character, str->encoding));
}

void TZStrReplaceChar(TZStr str, char16_t character, int32_t index) {
  if (InRange(str, index)) Splice(str, index, 1, BytesOf(character, str->encoding));
}

void TZStrRemoveCharAt(TZStr str, int32_t index) {
  if (InRange(str, index)) Splice(str, index, 1, {});
}

// The count becomes unsigned in TZStrSubstr, where -1 would read as kRestOfText, so CheckedSize
// has to see it first.
void TZStrTrunc(TZStr str, int32_t count) { TZStrSubstr(str, str, 0, CheckedSize(count)); }

void TZStrCharTrunc(TZStr str, int32_t index) {
  if (InRange(str, index)) TZStrTrunc(str, index);
}

void TZStrTruncFront(TZStr str, int32_t count) {
  Splice(str, 0, std::clamp(count, 0, CharCount(str)), {});
}

void TZStrSubstr(TZStr target, TZConstStr source, int32_t start, uint32_t count) {
  if (count == kRestOfText && start > CharCount(source)) RaiseHostError(kErrorBadParameter);
  const size_t width = Width(source->encoding);
  const size_t first = std::clamp(start, 0, CharCount(source));
  // Characters become bytes here: start 2 and count 3 in a kUnicode source take 6 bytes from
  // offset 4 of the body. The view's substr clips a count that runs past the end. The target takes
  // over the source's encoding.
  SetBody(target, Body(source).substr(first * width, count * width), source->encoding);
}

void TZStrReplace(TZStr str, TZStr sought, TZStr replacement) {
  TZStrSetEncoding(sought, str->encoding);
  TZStrSetEncoding(replacement, str->encoding);
  ReplaceAll(str, Body(sought), Body(replacement));
}

void TZStrReplaceByIndex(TZStr str, TZConstStr insert, int32_t start, int32_t end) {
  start = std::clamp(start, 0, CharCount(str));
  end = std::clamp(end, 0, CharCount(str));
  // Clipping comes first, so 9 to 12 in a text of five characters becomes 5 to 5 and appends,
  // while a range that is still reversed raises.
  if (start > end) RaiseHostError(kErrorBadParameter);
  SpliceConverted(str, start, end - start, insert);
}

void TZStrReplaceDigits(TZStr str, char32_t zero) {
  // Digits are replaced unit by unit, so a zero beyond 16 bits has no place here.
  if (zero == 0 || zero == '0' || zero > 0xFFFF) return;
  const std::u16string original = TZStrUnits(str);
  std::u16string units = original;
  for (char16_t& unit : units) {
    // The distance between the two zeros moves each digit: with a zero of U+0660, "3" (U+0033)
    // becomes U+0663.
    if (miUCSIsDigit(unit, true)) unit += zero - '0';
  }
  // A text without digits is not written back, which keeps its encoding and its bytes.
  if (units != original) SetUnits(str, units);
}

void TZStrStrip(TZStr str) { StripRecord(str, Strip::kEnds); }

void TZStrStripAll(TZStr str) { StripRecord(str, Strip::kEverywhere); }

void TZStrStripChar(TZStr str, char16_t character) {
  ReplaceAll(str, BytesOf(character, str->encoding), {});
}

void TZStrFlipBytes(TZStr str) {
  if (str->encoding != kUnicode) return;
  for (int32_t at = 0; at + 1 < str->length; at += 2) {
    std::swap(str->buffer[at], str->buffer[at + 1]);
  }
  // The bytes were changed in place, so a hash computed earlier no longer fits them.
  str->hash = 0;
}

void TZStrIffyCharsToCharEntities(TZStr str) {
  const std::u16string units = TZStrUnits(str);
  std::string bytes;
  // TakeCharacter shortens `rest` by the character it answers, which ends the loop. The references
  // are pure ASCII, so kPdfDoc can hold the result.
  for (std::u16string_view rest = units; !rest.empty();) bytes += AsReference(TakeCharacter(rest));
  SetAll(str, bytes, kPdfDoc);
}
