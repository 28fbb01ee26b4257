// HostContentBuilder: building page content and the fonts in it.
#pragma once

#include "tezra/host/table.h"
#include "tezra/host/typefaces.h"

// Bits of the flags with which a content font is made.
inline constexpr uint32_t kContentFontEmbed = 0x1;
inline constexpr uint32_t kContentFontEmbedAsCid = 0x2;
inline constexpr uint32_t kContentFontNoEmbed = 0x4;

// The segments of a path that the builder makes.
enum class PathSegment : int32_t {
  kMoveTo = 1,     // To (a, b).
  kLineTo = 2,     // To (a, b).
  kCurveTo = 3,    // Through the control points (a, b) and (c, d) to (e, f).
  kClose = 4,      // Back to the start of the subpath.
  kRectangle = 5,  // From the corner (a, b), c wide and d high.
};

// Bits of a path's painting.
inline constexpr uint32_t kPathStroke = 0x1;
inline constexpr uint32_t kPathFill = 0x2;
inline constexpr uint32_t kPathEvenOdd = 0x4;  // The rule by which a fill tells inside.

// Bits of ContentGraphicStateRec::set.
inline constexpr uint32_t kStateFillSpace = 0x1;
inline constexpr uint32_t kStateFillColor = 0x2;

// The parts of a graphics state that the builder sets on an element.
struct ContentGraphicStateRec {
  size_t size = sizeof(ContentGraphicStateRec);
  uint32_t set = 0;                   // Which of the fields below apply.
  ContentObject fillSpace = nullptr;  // From ColorSpaceFromName; the element keeps a reference.
  QSFixed fill[4] = {};               // As many components as the colour space has.
};

// Bits of the flags with which content is written out.
inline constexpr uint32_t kContentCompressed = 0x2;

#define TEZRA_TABLE HostContentBuilder
#define TEZRA_OPERATIONS "tezra/host/content_builder.def"
#include "tezra/host/table.inc"
