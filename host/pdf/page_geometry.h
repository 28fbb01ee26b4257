// Pages' boxes and rotation, as the host's own code uses them.
#pragma once

#include <optional>

#include "pdf/document.h"

namespace host {

// In user space, normalised.
struct Box {
  double left, bottom, right, top;
  double Width() const { return right - left; }
  double Height() const { return top - bottom; }
};

// (x, y) goes to (a x + c y + h, b x + d y + v).
struct Matrix {
  double a, b, c, d, h, v;
};

QSFixedRect FixedRectOf(const Box& box);

Box MediaBoxOf(PDPage page);
Box CropBoxOf(PDPage page);
// The page's own entry under that key, if it is a rectangle.
std::optional<Box> OwnBoxOf(PDPage page, const char* key);
// 0, 90, 180 or 270.
int32_t RotationOf(PDPage page);
// See HostDocument_PageGetDefaultMatrix.
Matrix DefaultMatrixOf(PDPage page);

}  // namespace host
