// The fonts that text stamps are drawn in, shared by every stamp of a document in the same face.
#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "pdf/document.h"
#include "tezra/host/typefaces.h"

namespace host {

// A system font through a one-byte encoding of the characters that the document's stamps use, or,
// for a font of Chinese, Japanese or Korean, a composite font whose codes are its glyphs.
struct StampFont {
  SysFont face = nullptr;
  bool composite = false;
  bool embedded = false;
  QPDFObjectHandle dictionary;
  std::map<char32_t, uint8_t> codes;
  std::array<double, 256> widths{};  // Thousandths of the size, by code.
  // Of a composite font: each character's glyph, and its width.
  std::map<char32_t, std::pair<uint16_t, double>> glyphs;

  // The bytes that show a character of the text, and its width in thousandths of the size.
  std::string CodeOf(char32_t character) const;
  double WidthOf(char32_t character) const;
};

// Line ends break a stamp's text into lines; they have no code.
inline bool IsLineEnd(char32_t character) { return character == U'\r' || character == U'\n'; }

// A font of the face that shows every character of the text: one that an earlier stamp of the
// document brought, grown by the characters that it lacks while it has codes free, or else a new
// one, embedded where the font's program and its rights allow. Raises, leaving the document as it
// was, for a character that the face cannot show.
StampFont StampFontFor(PDDoc doc, SysFont face, std::u16string_view text);

}  // namespace host
