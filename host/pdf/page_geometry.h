// Pages' boxes and rotation, as the host's own code uses them.
#pragma once

#include <optional>

#include "pdf/document.h"

namespace host {

// (x, y) goes to (a x + c y + h, b x + d y + v).
struct Matrix {
  double a, b, c, d, h, v;
};

QSFixedRect FixedRectOf(const Box& box);
// Normalised; none unless the array holds four finite numbers.
std::optional<Box> BoxOf(QPDFObjectHandle array);
Box BoxOf(const QSFixedRect& rect);
// [left bottom right top].
QPDFObjectHandle ArrayOf(const Box& box);

Box MediaBoxOf(PDPage page);
Box CropBoxOf(PDPage page);
// The page's own entry under that key, if it is a rectangle.
std::optional<Box> OwnBoxOf(PDPage page, const char* key);
// 0, 90, 180 or 270; a page that says it turns by other degrees does not turn.
int32_t RotationOf(PDPage page);
int32_t RotationOf(long long degrees);
// See HostDocument_PageGetDefaultMatrix.
Matrix DefaultMatrixOf(PDPage page);
Matrix DefaultMatrixOf(const Box& crop, int32_t rotation);

}  // namespace host
