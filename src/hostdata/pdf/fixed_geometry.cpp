// Fixed-point geometry. Products and quotients that can leave 32 bits are made in wider integers.
#include "hostdata/pdf/fixed_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/geometry.h"
#include "tezra/host/utility.h"
#include "tezra/numbers.h"

namespace {

using Wide = __int128;

// The clamp comes before the narrowing, so a value too large for 32 bits becomes the nearest limit
// and does not wrap round.
QSFixed SaturateWide(Wide value) {
  return static_cast<QSFixed>(std::clamp<Wide>(value, INT32_MIN, INT32_MAX));
}

// The fast length of a difference that may not fit 32 bits.
QSFixed FastLength(int64_t dx, int64_t dy) {
  const int64_t x = std::abs(dx);
  const int64_t y = std::abs(dy);
  // The longer side plus half the shorter, which avoids a square root. It is exact along an axis
  // and at most about 12 percent too long otherwise: 300 and 400 give 550, not 500.
  return SaturateWide(Wide{x} + y - (std::min(x, y) >> 1));
}

// Twice the signed area of the triangle (from, to, point): positive when the point lies to the
// left of the edge.
Wide Side(const QSFixedPoint& from, const QSFixedPoint& to, const QSFixedPoint& point) {
  // A difference of two 32-bit values can need 33 bits, and a product of two such differences more
  // than 64, hence the two steps of widening.
  const int64_t ex = int64_t{to.h} - from.h;
  const int64_t ey = int64_t{to.v} - from.v;
  const int64_t px = int64_t{point.h} - from.h;
  const int64_t py = int64_t{point.v} - from.v;
  return Wide{ex} * py - Wide{ey} * px;
}

}  // namespace

void QFFixedRectSet(QSFixedRect& rect, QSFixed left, QSFixed bottom, QSFixed right, QSFixed top) {
  rect = {.left = left, .top = top, .right = right, .bottom = bottom};
}

// Positive amounts shrink the rectangle and negative ones grow it. The top goes down and the
// bottom up because v increases upward.
void QFFixedRectInset(QSFixedRect& rect, QSFixed dx, QSFixed dy) {
  rect.left += dx;
  rect.right -= dx;
  rect.top -= dy;
  rect.bottom += dy;
}

void QFFixedRectOffset(QSFixedRect& rect, QSFixed dx, QSFixed dy) {
  QFFixedRectDelta(rect, {.left = dx, .top = dy, .right = dx, .bottom = dy});
}

void QFFixedRectDelta(QSFixedRect& rect, const QSFixedRect& delta) {
  rect.left += delta.left;
  rect.top += delta.top;
  rect.right += delta.right;
  rect.bottom += delta.bottom;
}

bool QFFixedRectEmpty(const QSFixedRect& rect) {
  // Only crossed sides count as empty; a rectangle with no width or height, such as left and right
  // both 5, does not.
  return rect.left > rect.right || rect.bottom > rect.top;
}

bool QFFixedRectIntersect(QSFixedRect& out, const QSFixedRect& a, const QSFixedRect& b) {
  // The result is written even when the two do not meet: sides 0 to 10 and 20 to 30 give left 20
  // and right 10, which the test below reports as empty.
  out = {.left = std::max(a.left, b.left),
         .top = std::min(a.top, b.top),
         .right = std::min(a.right, b.right),
         .bottom = std::max(a.bottom, b.bottom)};
  return !QFFixedRectEmpty(out);
}

bool QFFixedRectContain(QSFixedRect* out, const QSFixedRect& bounds, const QSFixedRect& rect) {
  // Finds the shortest move that brings the rectangle inside: with bounds 0 to 10, sides 8 to 13
  // move by -3 to 5 and 10. The left and top are tested first, so -2 to 12 is moved to 0 and 14,
  // still sticks out on the right, and the answer is false.
  QSFixed dx = 0;
  if (rect.left < bounds.left) {
    dx = bounds.left - rect.left;
  } else if (rect.right > bounds.right) {
    dx = bounds.right - rect.right;
  }
  QSFixed dy = 0;
  if (rect.top > bounds.top) {
    dy = bounds.top - rect.top;
  } else if (rect.bottom < bounds.bottom) {
    dy = bounds.bottom - rect.bottom;
  }
  QSFixedRect moved = rect;
  QFFixedRectOffset(moved, dx, dy);
  // The moved rectangle is given even when it does not fit; a null pointer asks only whether it
  // would.
  if (out) *out = moved;
  return moved.left >= bounds.left && moved.right <= bounds.right && moved.top <= bounds.top &&
         moved.bottom >= bounds.bottom;
}

void QFFixedRectGetMidPoint(const QSFixedRect& rect, QSFixedPoint& out) {
  // Added in floating point because the sum of two fixed values can leave 32 bits: 30000 and 32000
  // add up to 62000, past the limit of just under 32768.
  out = {DoubleToFixed((FixedToCoordinate(rect.left) + FixedToCoordinate(rect.right)) * 0.5),
         DoubleToFixed((FixedToCoordinate(rect.top) + FixedToCoordinate(rect.bottom)) * 0.5)};
}

void QSFixedRectUpright(QSFixedRect& out, const QSFixedRect& rect) {
  // The new sides are all computed before the assignment, so out may be the same rectangle as the
  // input.
  out = {.left = std::min(rect.left, rect.right),
         .top = std::max(rect.top, rect.bottom),
         .right = std::max(rect.left, rect.right),
         .bottom = std::min(rect.top, rect.bottom)};
}

void QFFixedRectToFixedQuad(const QSFixedRect& rect, QSFixedQuad& out) {
  out = {.tl = {rect.left, rect.top},
         .tr = {rect.right, rect.top},
         .bl = {rect.left, rect.bottom},
         .br = {rect.right, rect.bottom}};
}

void QFFixedRectRotate(QSFixedRect& out, const QSFixedRect& rect, int16_t degrees) {
  // With no translation in the matrix, the turn is about the origin and not about the middle of
  // the rectangle.
  QSFixedMatrix matrix{.a = kFixedOne, .b = 0, .c = 0, .d = kFixedOne, .h = 0, .v = 0};
  QFFixedMatrixRotate(&matrix, degrees);
  HostUtility_TransformFixedRect(&out, &matrix, &rect);
}

bool QFFixedPointInRect(const QSFixedRect& rect, const QSFixedPoint& point) {
  // Points on the edges count as inside.
  return rect.left <= point.h && point.h <= rect.right && rect.bottom <= point.v &&
         point.v <= rect.top;
}

bool QFFixedPointInQuad(const QSFixedQuad& quad, const QSFixedPoint& point) {
  // The corners are walked round in order, so a point inside a convex quad lies on the same side
  // of all four edges. That side depends on whether the quad is mirrored, so all signs positive or
  // all negative will do. A point on an edge gives 0, which suits both.
  const Wide sides[] = {Side(quad.tl, quad.tr, point), Side(quad.tr, quad.br, point),
                        Side(quad.br, quad.bl, point), Side(quad.bl, quad.tl, point)};
  return std::ranges::all_of(sides, [](Wide side) { return side >= 0; }) ||
         std::ranges::all_of(sides, [](Wide side) { return side <= 0; });
}

void QFFixedMatrixSet(QSFixedMatrix& matrix, QSFixed a, QSFixed b, QSFixed c, QSFixed d, QSFixed h,
                      QSFixed v) {
  matrix = {.a = a, .b = b, .c = c, .d = d, .h = h, .v = v};
}

void QFFixedMatrixScale(QSFixedMatrix& matrix, QSFixed sx, QSFixed sy) {
  // The entries a, c and h make the horizontal result and b, d and v the vertical one. The
  // translation is scaled too, so the scale applies after what the matrix already does.
  for (QSFixed* horizontal : {&matrix.a, &matrix.c, &matrix.h}) {
    *horizontal = HostUtility_MultiplyFixed(*horizontal, sx);
  }
  for (QSFixed* vertical : {&matrix.b, &matrix.d, &matrix.v}) {
    *vertical = HostUtility_MultiplyFixed(*vertical, sy);
  }
}

void QFFixedMatrixTranslate(QSFixedMatrix& matrix, QSFixed tx, QSFixed ty) {
  // Moves the result without passing through the scale, so the order of calls matters: an h of 10
  // scaled by 2 and then moved by 5 gives 25, but moved first it gives 30.
  matrix.h += tx;
  matrix.v += ty;
}

void QFFixedMatrixRotate(QSFixedMatrix* matrix, int16_t degrees) {
  if (!matrix) return;
  // Twice the arc cosine of 0 is pi, so this turns degrees into radians.
  const double angle = degrees * (2 * std::acos(0.0)) / 180.0;
  const QSFixed cosine = Saturate(std::cos(angle) * kFixedOne + 0.5);
  const QSFixed sine = Saturate(std::sin(angle) * kFixedOne + 0.5);
  // Positive degrees turn counterclockwise with v upward: at 90 the point (1, 0) goes to (0, 1).
  const QSFixedMatrix rotation{.a = cosine, .b = sine, .c = -sine, .d = cosine, .h = 0, .v = 0};
  // The rotation applies after what the matrix already does, as scaling and translating do.
  HostUtility_ConcatFixedMatrix(matrix, &rotation, matrix);
}

void QFFixedMatrixTransformQuad(QSFixedQuad& out, const QSFixedMatrix& matrix,
                                const QSFixedQuad& quad) {
  // Each corner keeps its name, not its place: after a half turn, tl is at the lower right.
  HostUtility_TransformFixedPoint(&out.tl, &matrix, &quad.tl);
  HostUtility_TransformFixedPoint(&out.tr, &matrix, &quad.tr);
  HostUtility_TransformFixedPoint(&out.bl, &matrix, &quad.bl);
  HostUtility_TransformFixedPoint(&out.br, &matrix, &quad.br);
}

QSFixed QFFastFixedHypot(QSFixed dx, QSFixed dy) { return FastLength(dx, dy); }

QSFixed QFFixedHypot(QSFixed dx, QSFixed dy) {
  const double x = FixedToCoordinate(dx);
  const double y = FixedToCoordinate(dy);
  // Slower than QFFastFixedHypot but without its excess: sides of 300 and 400 give 500.
  return DoubleToFixed(std::sqrt(x * x + y * y));
}

QSFixed QFFixedMulDiv(QSFixed a, QSFixed b, QSFixed c) {
  const float x = FixedToCoordinate(a);
  const float y = FixedToCoordinate(b);
  const float z = FixedToCoordinate(c);
  // The product may pass the fixed-point range as long as the quotient fits: 300 * 300 / 300 goes
  // through 90000 and ends at 300. Single precision holds about 24 bits, so large results are
  // approximate.
  const float result = x * y / z * 65536.0f;
  return Saturate(static_cast<double>(result) + 0.5);
}

double QFLineToPointDist(double x1, double y1, double x2, double y2, double px, double py) {
  double x = 0;
  double y = 0;
  return QFLineToPointDistEx(x1, y1, x2, y2, px, py, x, y);
}

double QFLineToPointDistEx(double x1, double y1, double x2, double y2, double px, double py,
                           double& nearestX, double& nearestY) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  // This is the squared length, which is what the projection below divides by.
  const double length = dx * dx + dy * dy;
  // The first end is the answer unless something below replaces it: it serves points that lie
  // before the segment and segments too short to divide by.
  nearestX = x1;
  nearestY = y1;
  if (std::abs(length) > 1e-30) {
    // The position along the segment, 0 at the first end and 1 at the second. From (0, 0) to (10,
    // 0) the point (3, 4) gives 30 / 100 = 0.3, so the nearest point is (3, 0) and the distance 4.
    const double t = ((px - x1) * dx + (py - y1) * dy) / length;
    if (t > 1) {
      nearestX = x2;
      nearestY = y2;
    } else if (t >= 0) {
      nearestX = x1 + t * dx;
      nearestY = y1 + t * dy;
    }
  }
  return std::hypot(nearestX - px, nearestY - py);
}

QSFixed QFLineToPointDistFixed(const QSFixedPoint& p1, const QSFixedPoint& p2,
                               const QSFixedPoint& point) {
  QSFixedPoint nearest;
  return QFLineToPointDistFixedEx(p1, p2, point, nearest);
}

QSFixed QFLineToPointDistFixedEx(const QSFixedPoint& p1, const QSFixedPoint& p2,
                                 const QSFixedPoint& point, QSFixedPoint& nearest) {
  double x = 0;
  double y = 0;
  const double distance = QFLineToPointDistEx(
      FixedToCoordinate(p1.h), FixedToCoordinate(p1.v), FixedToCoordinate(p2.h),
      FixedToCoordinate(p2.v), FixedToCoordinate(point.h), FixedToCoordinate(point.v), x, y);
  // The nearest point and the distance are converted separately, so the distance is not measured
  // from the rounded point.
  nearest = {DoubleToFixed(x), DoubleToFixed(y)};
  return DoubleToFixed(distance);
}

QSFixed QFFastLineToPointDistFixed(const QSFixedPoint& p1, const QSFixedPoint& p2,
                                   const QSFixedPoint& point) {
  QSFixedPoint nearest;
  return QFFastLineToPointDistFixedEx(p1, p2, point, nearest);
}

QSFixed QFFastLineToPointDistFixedEx(const QSFixedPoint& p1, const QSFixedPoint& p2,
                                     const QSFixedPoint& point, QSFixedPoint& nearest) {
  const int64_t dx = int64_t{p2.h} - p1.h;
  const int64_t dy = int64_t{p2.v} - p1.v;
  // Squares of 33-bit differences can pass 64 bits. Working in integers keeps this and the
  // projection below exact until the final division.
  const Wide length = Wide{dx} * dx + Wide{dy} * dy;
  nearest = p1;
  if (length != 0) {
    const Wide along = Wide{int64_t{point.h} - p1.h} * dx + Wide{int64_t{point.v} - p1.v} * dy;
    // Comparing with the squared length tells whether the point lies beyond the second end without
    // a division.
    if (along > length) {
      nearest = p2;
    } else if (along > 0) {
      // Rounded to the nearest unit, as the fixed-point products of the host are.
      const auto step = [&](int64_t d) {
        const Wide product = along * d;
        // Division drops the fraction toward zero, so half the divisor is added with the sign of
        // the product: -7 over 4 becomes -9 / 4 = -2, the nearest to -1.75.
        const Wide half = length / 2;
        return static_cast<int64_t>((product >= 0 ? product + half : product - half) / length);
      };
      // Between the two ends, so within 32 bits.
      nearest = {static_cast<QSFixed>(p1.h + step(dx)), static_cast<QSFixed>(p1.v + step(dy))};
    }
  }
  // The nearest point is precise to a unit, but the distance to it is the fast estimate and can be
  // too long when the offset is diagonal.
  return FastLength(int64_t{point.h} - nearest.h, int64_t{point.v} - nearest.v);
}
