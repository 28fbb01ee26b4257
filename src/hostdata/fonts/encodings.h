// The Encoding dictionaries and ToUnicode CMaps of the code pages that the font builder knows:
// "PDFDocEncoding", "WinCP1250", "WinCP1251", "WinCP1252" and "WinCP1253". Each is made once per
// resources dictionary, under /Encoding and /ToUnicode there, and shared by its fonts. All answer
// the null object for none.
#pragma once

#include "tezra/host/objects.h"

// Null for an unknown name or a host error.
CosObj EncodingNew(CosObj resources, QSAtom name);
CosObj EncodingGet(CosObj resources, QSAtom name);
CosObj EncodingGetOrNew(CosObj resources, QSAtom name);
void EncodingDelete(CosObj resources, QSAtom name);

// Null for a name without Unicode tables, such as "PDFDocEncoding". Host errors pass on.
CosObj ToUnicodeNew(CosObj resources, QSAtom name);
CosObj ToUnicodeGet(CosObj resources, QSAtom name);
CosObj ToUnicodeGetOrNew(CosObj resources, QSAtom name);
void ToUnicodeDelete(CosObj resources, QSAtom name);
