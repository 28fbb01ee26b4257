// Writes ToUnicode CMaps.
#include "fonts/to_unicode.h"

#include <cstdio>

#include "tezra/unicode.h"

namespace host {

// Codes are written with two hex digits per byte, so the code 0x41 becomes <41> when codeBytes is
// 1 and <0041> when it is 2. The codespace range takes the same width, since a reader splits a
// string into codes by it.
std::string ToUnicodeCMap(int codeBytes, const std::map<uint32_t, char32_t>& characters) {
  const int digits = 2 * codeBytes;
  const auto hex = [](uint32_t value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", width, value);
    return std::string(text);
  };
  std::string text =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo\n<<\n"
      "/Registry (Adobe)\n/Ordering (UCS)\n/Supplement 0\n>> def\n/CMapName /Adobe-Identity-UCS "
      "def\n/CMapType 2 def\n1 begincodespacerange\n<" +
      hex(0, digits) + "> <" + hex(codeBytes == 1 ? 0xFF : 0xFFFF, digits) +
      ">\nendcodespacerange\n";
  // A block holds at most 100 entries.
  constexpr int kBlock = 100;
  auto at = characters.begin();
  while (at != characters.end()) {
    std::string block;
    int count = 0;
    // The iterator carries on from block to block, so 250 entries give blocks of 100, 100 and 50.
    // An empty map gives none.
    for (; at != characters.end() && count < kBlock; ++at, ++count) {
      std::u16string units;
      AppendCharacter(units, at->second);
      block += "<" + hex(at->first, digits) + "> <";
      // A character beyond U+FFFF takes two units: U+1F600 is written <D83DDE00>.
      for (const char16_t unit : units) block += hex(unit, 4);
      block += ">\n";
    }
    text += std::to_string(count) + " beginbfchar\n" + block + "endbfchar\n";
  }
  return text + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

}  // namespace host
