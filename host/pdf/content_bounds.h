// Page content split into the elements that can be taken out of it whole, each with the bounds of
// what it draws.
#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A box in user space; empty when nothing has been added.
struct Extent {
  double left = std::numeric_limits<double>::infinity();
  double bottom = std::numeric_limits<double>::infinity();
  double right = -std::numeric_limits<double>::infinity();
  double top = -std::numeric_limits<double>::infinity();
  bool everywhere = false;  // What it bounds cannot be bounded.

  static Extent Everywhere() { return {.everywhere = true}; }
  bool empty() const { return !everywhere && left > right; }
  void Add(double x, double y);
  void Add(const Extent& other);
};

struct ContentPiece {
  std::string text;  // Content operators, whole.
  Extent extent;
};

// The top-level elements of content, in order; what they draw is bounded through the
// transformation that the content sets up, with the fonts, forms and images of the resources. Text
// is bounded from its fonts' widths and boxes, and rather too large than too small. Groups and text
// objects that the data leaves open are closed.
std::vector<ContentPiece> SplitContent(std::string_view data, const QPDFObjectHandle& resources);

}  // namespace host
