// The string record: growable bytes that know their encoding.
//
// Sizes are in bytes. An index counts the units after the mark of a 16-bit string and the bytes of
// any other. Records must not be null unless it says so; sources may be, or lie in, the target.
// Without memory an operation raises kErrorOutOfMemory, and for a negative size kErrorBadParameter.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tezra/types.h"

struct Array;
enum StrIDS : int16_t;

// The codes 6 to 15 and 17 stand for further writing systems, all PDFDocEncoding on this platform.
enum class TZEncoding : uint32_t {
  kLanguage = 0,  // The user-interface language's host encoding.
  kPdfDoc = 1,
  kUnicode = 2,  // The mark FE FF and big-endian units.
  kDetect = 3,   // Only as an argument: kPdfDoc where that does, else kUnicode.
  kShiftJis = 4,
  kPlatform = 5,  // The platform's host encoding.
  kPlatformAlias = 16,
  kBest = 18,  // Only as the target of a conversion: the narrowest that loses nothing.
  kWide = 19,  // Edited as 16-bit units, but converted as PDFDocEncoding.
};

struct _TZStrRec {
  TZEncoding encoding;
  char* buffer;    // Always terminated, as a byte string and as a marked one.
  int32_t length;  // With the mark.
  int32_t capacity;
  mutable uint32_t hash;  // 0 until it is asked for.
  // From a language escape: two letters, the first in the high byte, or 0.
  uint16_t language;
  uint16_t country;
};
using TZStr = _TZStrRec*;
using TZConstStr = const _TZStrRec*;

// Making and destroying. Here and in setting, null bytes are empty, kUnicode without a mark becomes
// kPdfDoc, and a leading language escape moves from the text to the record's codes.

TZStr TZStrNewImpl(const char* bytes, TZEncoding encoding);
// Zeros, after the mark for kUnicode, for the caller to fill.
TZStr TZStrNewSizeImpl(int32_t size, TZEncoding encoding);
// Contract only: nothing in Tezra calls it.
TZStr TZStrNewFromIntImpl(int32_t value);
// Contract only: nothing in Tezra calls it.
TZStr TZStrNewFromIDImpl(StrIDS id);
TZStr TZStrNewFromQSUns16(const char16_t* units);
TZStr TZStrNewFromQSUns16WithLen(const char16_t* units, int32_t size);
// The parts joined in the encoding of the first that is not empty; null when all are.
// Contract only: nothing in Tezra calls it.
TZStr TZStrNewFromTZStr(std::initializer_list<TZConstStr> parts);
TZStr TZStrCopyImpl(TZConstStr source);
// Null gives null.
TZStr TZStrCopySetEncodingImpl(TZConstStr source, TZEncoding encoding);

// These allow null. The last two wipe the memory first, and TZStrDestroy clears the pointer.
void TZStrDelete(TZStr str);
void TZStrDeleteSecure(TZStr str);
void TZStrDestroy(TZStr* str);

// Setting.

void TZStrSetBytes(TZStr str, const char* bytes, TZEncoding encoding);
// Keeps zeros. The odd last byte of a kUnicode text is dropped.
void TZStrSetBytesWithSize(TZStr str, const char* bytes, TZEncoding encoding, int32_t size);
// Big-endian or native units without a mark; a size of 0 means that they are terminated.
// Contract only: nothing in Tezra calls it.
void TZStrSetUCSBytesWithSize(TZStr str, const char* units, int32_t size);
void TZStrSetHostEndianUCSBytesWithSize(TZStr str, const char16_t* units, int32_t size);
// New bytes are zero, and with `clear` all are.
void TZStrSetSize(TZStr str, int32_t size, bool clear);
void TZStrSetBytesFromInt(TZStr str, int32_t value);
void TZStrSetBytesFromID(TZStr str, StrIDS id);
// At most 4096 bytes. The record keeps its encoding.
[[gnu::format(printf, 2, 3)]] void TZStrPrintf(TZStr str, const char* format, ...);
void TZStrAssign(TZStr target, TZConstStr source);
// Relabels the bytes without converting them.
// Contract only: nothing in Tezra calls it.
void TZStrThisIsTheEncoding(TZStr str, TZEncoding encoding);
// Converts, and answers the record. What an 8-bit encoding lacks becomes a bullet.
TZStr TZStrSetEncoding(TZStr str, TZEncoding encoding);
// Fits the buffer to a size, terminator included, but never cuts the text.
void TZStrCheckImpl(TZStr str, int32_t needed);
void TZStrCollapseCountryAndLanguageEscapes(TZStr str);

// Editing. An 8-bit string takes a character's low byte, and an index out of range does nothing.

// Appends bytes, or the units of a marked string, without conversion; null is allowed.
void TZStrCat(TZStr str, const char* bytes);
void TZStrCatChar(TZStr str, char16_t character);
// Appends the parts in the record's encoding.
void TZStrCatTZStr(TZStr str, std::initializer_list<TZConstStr> parts);
void TZStrPrepend(TZStr str, const char* bytes);
// An index past the end appends.
void TZStrInsertChar(TZStr str, char16_t character, int32_t index);
void TZStrReplaceChar(TZStr str, char16_t character, int32_t index);
void TZStrRemoveCharAt(TZStr str, int32_t index);
// Keep the first characters.
void TZStrTrunc(TZStr str, int32_t count);
// Contract only: nothing in Tezra calls it.
void TZStrCharTrunc(TZStr str, int32_t index);
// Removes the first characters.
void TZStrTruncFront(TZStr str, int32_t count);
// Clipped to the source, except that kRestOfText from past its end is a negative size.
inline constexpr uint32_t kRestOfText = 0xFFFFFFFF;
void TZStrSubstr(TZStr target, TZConstStr source, int32_t start, uint32_t count);
// Replaces every occurrence. Converts the other two records to the first one's encoding.
void TZStrReplace(TZStr str, TZStr sought, TZStr replacement);
// Replaces the characters from `start` to before `end`, both clipped to the text.
void TZStrReplaceByIndex(TZStr str, TZConstStr insert, int32_t start, int32_t end);
// Turns ASCII digits into those of another script; if there are any, the record becomes kUnicode.
void TZStrReplaceDigits(TZStr str, char32_t zero);
// Remove white space at both ends, white space everywhere, and one character everywhere.
void TZStrStrip(TZStr str);
void TZStrStripAll(TZStr str);
void TZStrStripChar(TZStr str, char16_t character);
// Swaps the bytes of each unit of a kUnicode string, the mark included.
// Contract only: nothing in Tezra calls it.
void TZStrFlipBytes(TZStr str);
// Leaves ASCII, with character references for < > & / and all beyond it.
void TZStrIffyCharsToCharEntities(TZStr str);

// Reading. Searches answer -1 for what is absent.

inline char* TZStrGetBytes(TZConstStr str) { return str->buffer; }
inline int32_t TZStrGetLen(TZConstStr str) { return str->length; }
inline TZEncoding TZStrGetEncoding(TZConstStr str) { return str->encoding; }
// Contract only: nothing in Tezra calls it.
inline uint16_t TZStrGetLanguage(TZConstStr str) { return str->language; }
// Contract only: nothing in Tezra calls it.
inline uint16_t TZStrGetCountry(TZConstStr str) { return str->country; }
// All bytes, with the mark and any zeros.
inline std::string_view TZStrView(TZConstStr str) {
  return {str->buffer, static_cast<size_t>(str->length)};
}
// The text as native units, whatever its encoding; null is empty.
std::u16string TZStrUnits(TZConstStr str);
int32_t TZStrGetCharLen(TZConstStr str);
// Whether the text is empty.
bool TZStrIsNull(TZConstStr str);
// 0 out of range. A byte above ASCII is read as PDFDocEncoding, whatever the record's encoding.
char16_t TZStrCharAt(TZConstStr str, int32_t index);
int32_t TZStrIndexOf(TZConstStr str, char16_t character, bool forward);
int32_t TZStrIndexOfStartAt(TZConstStr str, char16_t character, int32_t start, bool forward);
// Converts `sought`, which may be null, to the record's encoding.
int32_t TZStrFindStr(TZConstStr str, TZStr sought, int32_t start);
// A new record from the last occurrence on; null without one, for kUnicode and for mixed encodings.
// Contract only: nothing in Tezra calls it.
TZStr TZStrrStr(TZConstStr str, TZConstStr sought);
// Gives `out` what lies between two one-character markers and answers the index after them. The
// character at `start` stands in for a null opening marker, the last for a missing closing one.
int32_t TZStrSnarf(TZConstStr str, TZStr opening, TZStr closing, int32_t start, TZStr out);

// New arrays of new records, split at any character of `separators`, which is converted to the
// record's encoding. A separator skips as many characters as `separators` has.
Array* TZStrSplit(TZConstStr str, TZStr separators);
// A count above 0 gives exactly so many pieces: the last has the rest, missing ones are empty.
Array* TZStrSplitNum(TZConstStr str, TZStr separators, int32_t count);
// Each piece keeps the character that ended it, and none is skipped.
Array* TZStrSplitKeep(TZConstStr str, TZStr separators);

// Never 0.
uint32_t TZStrHash(TZConstStr str);

// -1, 0 or 1 by the texts, up to a zero. The second ignores case.
int TZStrCmp(TZConstStr a, TZConstStr b);
int TZStrICmp(TZConstStr a, TZConstStr b);
// By encoding first, with kUnicode last.
int TZStrCmpStrict(TZConstStr a, TZConstStr b);

// Host texts and PDF objects.

// Null gives an empty record, and an empty text.
TZStr TZStrNewFromQSText(QSConstText text);
QSText QSTextFromTZStr(TZConstStr str);
// The text of a name, string or stream, a printed number or boolean, or a word for a container.
TZStr TZStrNewFromCosObjImpl(CosObj object);
void TZStrSetBytesFromCosObj(TZStr str, CosObj object);
// Stores a string; nothing for a null record or key. Anything but a dictionary of a document
// raises kErrorOutOfMemory.
void TZStrCosDictPut(CosObj dictionary, QSAtom key, TZConstStr str);
// A new record; null when the entry is no string or cannot be read.
TZStr TZStrCosDictGet(CosObj dictionary, QSAtom key);
