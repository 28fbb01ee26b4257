// Font programs cut down to the glyphs that a document uses.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "tezra/host/typefaces.h"

namespace host {

// The font's program as a font descriptor embeds it (a TrueType file, or the CFF table of an
// OpenType file), holding only these glyphs and glyph 0, each under its own number, so that codes
// and CIDs that name glyphs stay valid. The characters keep their map entries. Empty where the
// program cannot be cut down.
std::string SubsetProgram(SysFont font, const std::set<uint32_t>& glyphs,
                          const std::set<char32_t>& characters);

}  // namespace host
