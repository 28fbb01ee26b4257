// The installed fonts, as fontconfig lists them and FreeType reads them.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "tezra/host/typefaces.h"

struct _t_SysFont {
  std::string file;
  int index = 0;
  std::string name;    // The full name, such as "DejaVu Sans Bold".
  std::string family;  // "DejaVu Sans".
  // Every full and family name that the font gives, some of them translated, and the PostScript
  // name, such as "DejaVuSans-Bold", by which PDF names fonts.
  std::vector<std::string> fullNames;
  std::vector<std::string> families;
  std::string postScriptName;
  FontStyleClass styleClass = FontStyleClass::kRegular;
  uint32_t weight = 400;
  std::string stretch = "Normal";
};

struct _t_SysFontPlatformData {
  SysFont font;
};

namespace host {

// A face of the font's file, which the caller frees with FT_Done_Face. Raises when it cannot be
// read.
FT_Face OpenFace(SysFont font);

// The face's advance of a glyph, in thousandths of an em.
int32_t AdvanceOf(FT_Face face, FT_UInt glyph);
// The glyph of a character; a symbol font shows what its glyphs are named for, and else its codes
// stand for themselves.
FT_UInt GlyphOf(FT_Face face, char32_t character);
bool IsSymbolic(FT_Face face);

}  // namespace host
