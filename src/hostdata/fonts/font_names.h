// Resource names of fonts from platform font names and styles: a store abbreviation for the
// well-known names, else the name of a matching system font, prefixed "WinCP<code page>+" for the
// code pages whose encodings the builder knows.
#pragma once

#include <cstdint>

#include "tezra/types.h"

// 0 for what the tables lack.
uint32_t ConvertCharsetFromCodePage(uint32_t codePage);
uint32_t ConvertCodePageFromCharset(uint32_t charset);

// The name without platform decorations; this platform adds none, and reports the charset 1.
const char* DemungeFontNameAndCharset(const char* name, uint32_t* charset);
QSAtom CharsetFontNameAtom(const char* name, uint32_t charset);

// The last sixteen results, most recently used first. Answers whether it stored or found one.
bool FontNameCacheLookup(QSAtom name, uint32_t style, bool store, QSAtom* result);

// Style 0 regular, 1 bold, 2 italic, 3 bold italic. kNullAtom when nothing matches.
QSAtom FontNameFromSysFontName(const char* name, void* unused, uint32_t style, bool standardNames);
// Falls back to the Helvetica of the style.
QSAtom FontNameFromSysFontNameSure(const char* name, void* unused, uint32_t style,
                                   bool standardNames);
