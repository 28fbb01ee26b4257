// The fonts that text stamps are drawn in, shared by every stamp of a document in the same face.
#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <array>
#include <map>
#include <string_view>

#include "pdf/document.h"
#include "tezra/host/typefaces.h"

namespace host {

// A system font through a one-byte encoding of the characters that the document's stamps use.
struct StampFont {
  SysFont face = nullptr;
  bool embedded = false;
  QPDFObjectHandle dictionary;
  std::map<char32_t, uint8_t> codes;
  std::array<double, 256> widths{};  // Thousandths of the size, by code.
};

// Line ends break a stamp's text into lines; they have no code.
inline bool IsLineEnd(char32_t character) { return character == U'\r' || character == U'\n'; }

// A font of the face that shows every character of the text: one that an earlier stamp of the
// document brought, grown by the characters that it lacks while it has codes free, or else a new
// one, embedded where the font's program and its rights allow. Raises, leaving the document as it
// was, for a character that the face cannot show.
StampFont StampFontFor(PDDoc doc, SysFont face, std::u16string_view text);

}  // namespace host
