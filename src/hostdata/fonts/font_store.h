// The fonts that the font builder knows by name: the fourteen base fonts of PDF, and the standard
// Japanese, Chinese and Korean fonts whose fallback files are installed in Resource/CIDFont beside
// the application. Built on first use; names and abbreviations are atoms.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/text.h"
#include "tezra/types.h"

enum class FontType : uint32_t {
  kNone = 0,
  kLatin = 1,
  kJapanese = 2,
  kTraditionalChinese = 3,
  kSimplifiedChinese = 4,
  kKorean = 5,
  kSymbol = 12,
};

// The files whose presence in Resource/CIDFont adds the CJK fonts.
inline constexpr char kJapaneseGothicFile[] = "TezraJapan1Gothic.otf";
inline constexpr char kJapaneseMinchoFile[] = "TezraJapan1Mincho.otf";
inline constexpr char kTraditionalChineseFile[] = "TezraCNS1.otf";
inline constexpr char kSimplifiedChineseFile[] = "TezraGB1.otf";
inline constexpr char kKoreanFile[] = "TezraKorea1.otf";

uint16_t FontStoreGetNumFonts();
// kNullAtom at or past the count.
QSAtom FontStoreGetNthFontName(uint16_t index);
// The argument itself when no entry has it.
QSAtom FontGetBaseName(QSAtom abbreviation);
QSAtom FontGetAbbrevName(QSAtom fullName);
// Knows the CJK names whether or not their files are installed.
QSAtom FontGetAbbrevNameEx(QSAtom fullName);
// 0 when no entry has the abbreviation.
char* FontGetUIName(QSAtom abbreviation, char* buffer, uint16_t size);
bool FontGetUINameQSText(QSAtom abbreviation, QSText text);
FontType FontGetType(QSAtom abbreviation);
// "ENU", "JPN", "CHT", "CHS" or "KOR" of the entry with that abbreviation or full name, or null.
const char* FontGetLanguage(QSAtom name);
bool isBase14(QSAtom abbreviation);
bool isBaseCID(QSAtom abbreviation);
// The CIDFont of a CJK full name, or kNullAtom.
QSAtom GetDescendantFontName(QSAtom fullName);
// The store is built again on next use.
void FontTerm();
