// PDF fonts made from system fonts by the host's content builder: a simple font with the document
// encoding for a nonsymbolic text font, none for a symbolic one, a composite one for a font of a
// CJK character collection or on request over Identity-H.
#pragma once

#include "hostdata/fonts/system_fonts.h"
#include "tezra/host/objects.h"

// The encoding of a content font.
enum class EncodingKind : int32_t { kOwn = 0, kIdentityH = 1 };

// Raised for fonts whose writing system the builder cannot handle.
inline constexpr QSErrorCode kErrorNoJapaneseSupport = 0x40030053;
inline constexpr QSErrorCode kErrorNoTraditionalChineseSupport = 0x40030051;
inline constexpr QSErrorCode kErrorNoSimplifiedChineseSupport = 0x40030050;
inline constexpr QSErrorCode kErrorNoKoreanSupport = 0x40030052;
// Identity-H asked of a font whose embedding is restricted.
inline constexpr QSErrorCode kErrorRestrictedFont = 0x40000001;

// Whether a host error says that the builder lacks support for a writing system.
bool IsMissingCjkSupport(QSErrorCode code);

// The UCS-2 CMap of a collection such as "Japan1"; null for others.
ContentEncoding NewCMapEncodingForCollection(QSAtom collection);
// The font's dictionary copied into the document, embedded if asked and allowed; null when
// nothing could be made. The busy cursor shows meanwhile.
CosObj PDECosObjFromHostTypefaces(SysFont font, CosDoc document, bool embed, bool allow0x100);
// Null on failure; the caller releases the font.
ContentFont FontNewFromSysFontAndEncoding(SysFont font, EncodingKind kind, bool embed,
                                          uint32_t extra, bool allow0x100);
// An Identity-H font of the system font of that name; null for store fonts and on failure, but
// for missing CJK support, which is raised.
ContentFont FontNew_Identity(QSAtom name, FontMatch match);
void SetIdentityCIDSystemInfo(CosObj font);
