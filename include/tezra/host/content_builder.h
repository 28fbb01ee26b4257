// HostContentBuilder: building page content and the fonts in it.
#pragma once

#include "tezra/host/table.h"
#include "tezra/host/typefaces.h"

// Bits of the flags with which a content font is made.
inline constexpr uint32_t kContentFontEmbed = 0x1;
inline constexpr uint32_t kContentFontEmbedAsCid = 0x2;
inline constexpr uint32_t kContentFontNoEmbed = 0x4;

#define TEZRA_TABLE HostContentBuilder
#define TEZRA_OPERATIONS "tezra/host/content_builder.def"
#include "tezra/host/table.inc"
