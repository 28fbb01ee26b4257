// The widths and glyph boxes of fonts, read from their dictionaries.
#include "pdf/text_fonts.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "pdf/objects.h"

namespace host {
namespace {

std::optional<double> NumberOf(QPDFObjectHandle object) {
  if (!object.isNumber()) return std::nullopt;
  const double value = NumericValueOf(object);
  return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// A code or CID, saturated.
int32_t CodeOf(double value) {
  return static_cast<int32_t>(std::clamp(value, double{INT32_MIN}, double{INT32_MAX}));
}

// [c [w1 w2 ...]] gives CIDs from c on one width each; [c1 c2 w] gives them all one width.
void ReadCidWidths(QPDFObjectHandle array, TextFont& font) {
  if (!array.isArray()) return;
  std::vector<QPDFObjectHandle> items = array.getArrayAsVector();
  for (size_t i = 0; i + 1 < items.size();) {
    const std::optional<double> first = NumberOf(items[i]);
    if (!first) return;
    const int32_t cid = CodeOf(*first);
    if (items[i + 1].isArray()) {
      int64_t next = cid;
      for (const QPDFObjectHandle& width : items[i + 1].getArrayAsVector()) {
        if (next > INT32_MAX) break;
        const auto code = static_cast<int32_t>(next++);
        font.cidWidths[code] = {code, NumberOf(width).value_or(font.otherWidth)};
      }
      i += 2;
    } else if (i + 2 < items.size()) {
      const std::optional<double> last = NumberOf(items[i + 1]);
      if (!last) return;
      font.cidWidths[cid] = {CodeOf(*last), NumberOf(items[i + 2]).value_or(font.otherWidth)};
      i += 3;
    } else {
      return;
    }
  }
}

}  // namespace

TextFont TextFontOf(QPDFObjectHandle dictionary) {
  TextFont font;
  if (!dictionary.isDictionary()) return font;
  QPDFObjectHandle subtype = dictionary.getKey("/Subtype");
  // Glyphs of their own making, and vertical writing, are not bounded.
  if (subtype.isNameAndEquals("/Type3")) return font;
  QPDFObjectHandle descriptor;
  if (subtype.isNameAndEquals("/Type0")) {
    QPDFObjectHandle descendants = dictionary.getKey("/DescendantFonts");
    QPDFObjectHandle descendant =
        descendants.isArray() ? descendants.getArrayItem(0) : QPDFObjectHandle::newNull();
    QPDFObjectHandle encoding = dictionary.getKey("/Encoding");
    if (encoding.isName()) {
      if (encoding.getName().ends_with("-V")) return font;
      font.twoByte = encoding.isNameAndEquals("/Identity-H");
    } else if (!encoding.isStream() ||
               NumberOf(encoding.getDict().getKey("/WMode")).value_or(0) != 0) {
      return font;
    }
    if (descendant.isDictionary()) {
      descriptor = descendant.getKey("/FontDescriptor");
      font.otherWidth = NumberOf(descendant.getKey("/DW")).value_or(1000);
      ReadCidWidths(descendant.getKey("/W"), font);
    }
    // Codes that are not CIDs are taken a byte at a time, each as wide as the widest glyph.
    if (!font.twoByte) {
      for (const auto& [first, range] : font.cidWidths) {
        font.otherWidth = std::max(font.otherWidth, range.second);
      }
      font.cidWidths.clear();
    }
  } else {
    descriptor = dictionary.getKey("/FontDescriptor");
    QPDFObjectHandle missing =
        descriptor.isDictionary() ? descriptor.getKey("/MissingWidth") : descriptor;
    font.otherWidth = NumberOf(missing).value_or(1000);
    QPDFObjectHandle widths = dictionary.getKey("/Widths");
    if (widths.isArray()) {
      font.firstChar = CodeOf(NumberOf(dictionary.getKey("/FirstChar")).value_or(0));
      for (const QPDFObjectHandle& width : widths.getArrayAsVector()) {
        font.widths.push_back(NumberOf(width).value_or(font.otherWidth));
      }
    } else {
      font.otherWidth = std::max(font.otherWidth, 1000.0);
    }
  }
  QPDFObjectHandle box =
      descriptor.isDictionary() ? descriptor.getKey("/FontBBox") : QPDFObjectHandle::newNull();
  if (box.isRectangle()) {
    const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
    if (r.urx > r.llx && r.ury > r.lly) {
      // Glyphs of usual shape fit, whatever the box says.
      font.llx = std::min(r.llx, 0.0);
      font.lly = std::min(r.lly, -300.0);
      font.urx = r.urx;
      font.ury = std::max(r.ury, 1000.0);
    }
  }
  font.known = true;
  return font;
}

}  // namespace host
