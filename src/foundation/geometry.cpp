// Page geometry in doubles, which becomes fixed-point only on its way to the host.
#include "foundation/geometry.h"

#include <algorithm>
#include <utility>

#include "foundation/host_error.h"
#include "tezra/host/application.h"
#include "tezra/numbers.h"

namespace {

// Unlike std::clamp, this is defined for limits in the wrong order.
double Clamp(double value, double low, double high) {
  // With limits 10 and 5, a value of 7 gives 10 and a value of 12 gives 5.
  return value < low ? low : std::min(value, high);
}

}  // namespace

QSFixedPoint CFPPoint::toFixedPoint() const { return {DoubleToFixed(h), DoubleToFixed(v)}; }

void CFPPoint::quickRotate(int16_t angle) {
  // Admits 0, 90, 180 and 270, so the loop below makes at most three turns and ends exactly at
  // zero.
  if (angle < 0 || angle > 270 || angle % 90 != 0) RaiseHostError(kErrorGeneral);
  // Each pass is a quarter turn about the origin that takes (1, 0) to (0, 1).
  for (; angle > 0; angle -= 90) set(-v, h);
}

void CFPPoint::transform(const CFPMatrix& m) {
  if (m.b == 0 && m.c == 0) {
    // Keeps an infinite coordinate or scale from spoiling what it does not affect.
    set(h == 0 ? m.h : m.a * h + m.h, v == 0 ? m.v : m.d * v + m.v);
  } else {
    set(m.a * h + m.c * v + m.h, m.b * h + m.d * v + m.v);
  }
}

void CFPPoint::maybeSnapToGrid(QVPageView view, GridAxes axes) {
  if (!view) RaiseHostError(kErrorBadParameter);
  // With the preference off the point keeps its full precision; a snapped one comes back from
  // fixed-point. The view must be given in both cases.
  if (!HostApplication_GetPrefFlag("Originals", "SnapToGrid", false)) return;
  QSFixedPoint point = toFixedPoint();
  HostApplication_SnapPointToGrid(view, &point, axes);
  *this = point;
}

QSFixedRect CFPRect::toFixedRect() const {
  return {.left = DoubleToFixed(left),
          .top = DoubleToFixed(top),
          .right = DoubleToFixed(right),
          .bottom = DoubleToFixed(bottom)};
}

QSFixedQuad CFPRect::toFixedQuad() const {
  const QSFixedRect r = toFixedRect();
  return {.tl = {r.left, r.top},
          .tr = {r.right, r.top},
          .bl = {r.left, r.bottom},
          .br = {r.right, r.bottom}};
}

bool CFPRect::contains(const CFPRect& other) const {
  // Shared edges count as inside, so a rectangle with ordered edges contains itself.
  return left <= other.left && other.right <= right && bottom <= other.bottom && other.top <= top;
}

bool CFPRect::pointLiesOnBottomSide(const CFPPoint& point, double tolerance) const {
  // The tolerance is exclusive: with the bottom at 10 and a tolerance of 0.5, 10.4 lies on the
  // side and 10.5 does not. A tolerance of zero matches nothing.
  return std::abs(point.v - bottom) < tolerance && SpansH(point.h);
}

bool CFPRect::pointLiesOnTopSide(const CFPPoint& point, double tolerance) const {
  return std::abs(point.v - top) < tolerance && SpansH(point.h);
}

bool CFPRect::pointLiesOnLeftSide(const CFPPoint& point, double tolerance) const {
  return std::abs(point.h - left) < tolerance && SpansV(point.v);
}

bool CFPRect::pointLiesOnRightSide(const CFPPoint& point, double tolerance) const {
  return std::abs(point.h - right) < tolerance && SpansV(point.v);
}

// Moves the point to the nearest place in the rectangle, and answers true just when it was
// outside.
bool CFPRect::constrain(CFPPoint& point) const {
  if (contains(point)) return false;
  point.set(Clamp(point.h, left, right), Clamp(point.v, bottom, top));
  return true;
}

// Shortens the segment without changing its direction, which clamping the end alone would bend.
// The start must lie inside.
bool CFPRect::constrainRaySegment(const CFPPoint& start, CFPPoint& end) const {
  if (!contains(start)) RaiseHostError(kErrorGeneral);
  CFPPoint nearest = end;
  if (!constrain(nearest)) return false;

  const double dh = end.h - start.h;
  const double dv = end.v - start.v;
  // Takes the smaller share of the way that either axis allows; an axis without movement sets no
  // limit and avoids a division by zero. In a square from 0 to 10, going from (5, 5) to (25, 10)
  // gives shares 0.25 and 1, so the end becomes (10, 6.25).
  const double share =
      std::min(dh != 0 ? (nearest.h - start.h) / dh : 1, dv != 0 ? (nearest.v - start.v) / dv : 1);
  end.set(start.h + share * dh, start.v + share * dv);
  return true;
}

void CFPRect::diff(const CFPRect& other, CFPRect& insets) const {
  // These are the amounts by which outset() turns this rectangle into the other, and inset() the
  // other into this one. A side that sticks out of the other gives a negative amount.
  insets = {{left - other.left, bottom - other.bottom}, {other.right - right, other.top - top}};
}

bool CFPRect::intersect(const CFPRect& other, CFPRect& out) const {
  CFPRect a = *this;
  CFPRect b = other;
  a.normalize();
  b.normalize();
  out = {{std::max(a.left, b.left), std::max(a.bottom, b.bottom)},
         {std::min(a.right, b.right), std::min(a.top, b.top)}};
  // Rectangles that merely touch do not intersect. The output is written even then: 0 to 2 against
  // 5 to 8 leaves a left of 5 and a right of 2.
  return out.bottom < out.top && out.left < out.right;
}

void CFPRect::unionWith(const CFPRect& other, CFPRect& out) const {
  // Unlike intersect(), this does not put the edges in order first, so both rectangles must
  // already have them so.
  out = {{std::min(left, other.left), std::min(bottom, other.bottom)},
         {std::max(right, other.right), std::max(top, other.top)}};
}

// Nothing stops the edges from crossing: a width of 4 inset by 3 on both sides ends with its left
// beyond its right.
void CFPRect::inset(const CFPRect& insets) {
  *this = {{left + insets.left, bottom + insets.bottom}, {right - insets.right, top - insets.top}};
}

void CFPRect::outset(const CFPRect& insets) {
  *this = {{left - insets.left, bottom - insets.bottom}, {right + insets.right, top + insets.top}};
}

void CFPRect::offset(double dh, double dv) {
  *this = {{left + dh, bottom + dv}, {right + dh, top + dv}};
}

void CFPRect::normalize() {
  if (left > right) std::swap(left, right);
  if (bottom > top) std::swap(bottom, top);
}

void CFPRect::rotate(int16_t angle) {
  // The corners that become the bottom left and the top right.
  CFPPoint first(left, bottom);
  CFPPoint second(right, top);
  // Choosing the corners beforehand keeps the edges in order. At 90 degrees, the rectangle from
  // (1, 2) to (3, 4) starts with (1, 4) and (3, 2), which turn into (-4, 1) and (-2, 3).
  if (angle == 90 || angle == 180) std::swap(first.v, second.v);
  if (angle == 180 || angle == 270) std::swap(first.h, second.h);
  // A bad angle raises here, before the rectangle has been changed.
  first.quickRotate(angle);
  second.quickRotate(angle);
  *this = {first, second};
}
