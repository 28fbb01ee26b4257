// Fonts as far as bounding the text that is shown in them needs.
#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace host {

// A font as far as bounding its text needs: widths and a glyph box in thousandths of the size.
struct TextFont {
  bool known = false;
  bool twoByte = false;  // Codes of two bytes, which are the CIDs.
  int32_t firstChar = 0;
  std::vector<double> widths;                               // From firstChar on.
  std::map<int32_t, std::pair<int32_t, double>> cidWidths;  // First CID to last CID and width.
  double otherWidth = 1000;                                 // Of every other code.
  double llx = -500, lly = -500, urx = 1500, ury = 1500;

  double Width(int32_t code) const {
    if (twoByte) {
      const auto range = cidWidths.upper_bound(code);
      if (range != cidWidths.begin() && code <= std::prev(range)->second.first) {
        return std::prev(range)->second.second;
      }
      return otherWidth;
    }
    const int64_t index = int64_t{code} - firstChar;
    return index >= 0 && index < std::ssize(widths) ? widths[index] : otherWidth;
  }
};

// Read from a font dictionary. Fonts of their own glyphs (Type 3) and of vertical writing are not
// known.
TextFont TextFontOf(QPDFObjectHandle dictionary);

}  // namespace host
