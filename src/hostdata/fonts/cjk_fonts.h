// The descendants of the standard Japanese, Chinese and Korean fonts: CIDFontType0 fonts without a
// font file, with a whole descriptor and the widths of the low and the half-width CIDs, so that a
// viewer can lay text out in a substitute. Every other CID takes the default width, 1000.
#pragma once

#include "tezra/host/objects.h"

// Each answers a new direct array of one direct CIDFont, made in the document of the resources
// dictionary, for the full name of a store font. Host errors pass on.
CosObj NewJapan1DescendantFonts(CosObj resources, QSAtom fullName);
CosObj NewCNS1DescendantFonts(CosObj resources, QSAtom fullName);
CosObj NewGB1DescendantFonts(CosObj resources, QSAtom fullName);
CosObj NewKorea1DescendantFonts(CosObj resources, QSAtom fullName);
