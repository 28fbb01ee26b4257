// Font dictionaries in a resources dictionary, as a rule the default resources of a document's
// interactive form, under their resource names in its /Font dictionary. The store's fonts are
// written from the store; any other name is made from the system font of that name, with the
// encoding of a "WinCP<code page>+<font>" name, or PDFDocEncoding for a nonsymbolic text font.
#pragma once

#include "hostdata/fonts/system_fonts.h"
#include "tezra/host/objects.h"

// Made when the document has none.
CosObj FontGetDefaultStore(CosDoc document);
// The null object when there is none.
CosObj FontGet(CosObj resources, QSAtom name);
CosObj FontGetOrNew(CosObj resources, QSAtom name);
void FontDelete(CosObj resources, QSAtom name);
// The new font, registered under the name; null on failure. `match` says how a system font's name
// is compared; with `no0x100` no font is made with the builder's flag 0x100.
CosObj FontNew(CosObj resources, QSAtom name, FontMatch match = FontMatch::kName,
               bool no0x100 = false);
// The same for a name outside the store. Raises only for missing CJK support.
CosObj FontNewFromSysFont(CosObj resources, QSAtom name, FontMatch match, bool no0x100);

// Adds the family, stretch and weight of the system font behind the font to its descriptor, where
// they are absent. Unless asked, the document's flags stay as they were.
void UpdateFontDescriptorStyle(CosObj font, bool noRestore);
void AddFontDescriptorStyle(CosObj font, const FontStyleRec& style);
// This platform has no widths of its own to offer: the null object.
CosObj NewWidthsFromSysFont(SysFont font, CosDoc document, int32_t firstCode, int32_t lastCode,
                            uint8_t charset);
