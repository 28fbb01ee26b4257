// HostTypefaces: the fonts installed on the system.
#pragma once

#include "tezra/host/table.h"

// A font that the system has. The host keeps it for as long as it runs.
using SysFont = struct _t_SysFont*;
// A font or an encoding made by the content builder; see HostContentInspector_Release.
using ContentObject = struct _t_ContentObject*;
using ContentFont = ContentObject;
using ContentEncoding = ContentObject;

// PDF font flags, as a font descriptor has them.
inline constexpr uint32_t kFontFlagSymbolic = 4;
inline constexpr uint32_t kFontFlagNonsymbolic = 32;

// Bits of SysFontAttrRec::embeddingRights.
inline constexpr uint32_t kMayNotEmbed = 1;
inline constexpr uint32_t kEmbedForPreviewOnly = 2;  // Not for editing.

// The font program, as SysFontAttrRec::format tells it.
enum class SysFontFormat : uint32_t {
  kType1 = 1,
  kTrueType = 6,
  kOpenTypeTrueType = 7,
  kOpenTypeCff = 8,
};

struct SysFontAttrRec {
  size_t size = sizeof(SysFontAttrRec);
  QSAtom name = kNullAtom;  // As GetName answers it.
  QSAtom type = kNullAtom;  // "Type1", "TrueType", "Type0" or "QTCFont".
  uint32_t flags = 0;       // kFontFlagSymbolic or kFontFlagNonsymbolic.
  QSAtom psName = kNullAtom;
  QSAtom collection = kNullAtom;  // The character collection of a CID font; kNullAtom for none.
  uint32_t embeddingRights = 0;
  SysFontFormat format = SysFontFormat::kTrueType;
};

// The style of a font, as the platform describes it.
struct FontStyleRec {
  size_t size = sizeof(FontStyleRec);
  uint32_t weight = 0;         // 100 to 900; 0 when unknown.
  QSAtom stretch = kNullAtom;  // "Normal", "Condensed", ...
  QSAtom family = kNullAtom;
};

enum class FontStyleClass : int8_t { kRegular = 0, kBold = 1, kItalic = 2, kBoldItalic = 3 };

// Answers whether to go on.
using SysFontEnumProc = bool (*)(SysFont font, void* clientData);

// A font's platform data: the family, as the platform reports it.
using SysFontPlatformData = struct _t_SysFontPlatformData*;

#define TEZRA_TABLE HostTypefaces
#define TEZRA_OPERATIONS "tezra/host/typefaces.def"
#include "tezra/host/table.inc"
