// Page geometry in doubles, which becomes fixed-point only on its way to the host.
#pragma once

#include <cmath>

#include "tezra/host/grid.h"
#include "tezra/types.h"

// Goes through single precision, so a value of more than 24 bits loses its last ones.
constexpr double FixedToCoordinate(QSFixed value) {
  return static_cast<float>(value) / static_cast<float>(kFixedOne);
}

// Maps (x, y) to (a x + c y + h, b x + d y + v).
struct CFPMatrix {
  double a = 1, b = 0, c = 0, d = 1, h = 0, v = 0;
};

struct CFPPoint {
  CFPPoint() = default;
  CFPPoint(double horizontal, double vertical) : h(horizontal), v(vertical) {}
  CFPPoint(const QSFixedPoint& point)
      : h(FixedToCoordinate(point.h)), v(FixedToCoordinate(point.v)) {}
  QSFixedPoint toFixedPoint() const;

  float hAsFloat() const { return static_cast<float>(h); }
  float vAsFloat() const { return static_cast<float>(v); }
  double distanceTo(const CFPPoint& other) const { return std::hypot(h - other.h, v - other.v); }
  bool isNear(const CFPPoint& other, double tolerance) const {
    return distanceTo(other) < tolerance;
  }
  friend bool operator==(const CFPPoint&, const CFPPoint&) = default;

  void set(double horizontal, double vertical) { *this = {horizontal, vertical}; }
  void offset(double dh, double dv) { set(h + dh, v + dv); }
  // Counter-clockwise about the origin. Raises kErrorGeneral unless the angle is 0, 90, 180 or 270.
  void quickRotate(int16_t angle);
  void transform(const CFPMatrix& matrix);
  // Snaps when the user has asked for that. Raises kErrorBadParameter without a page view.
  void maybeSnapToGrid(QVPageView view, GridAxes axes);

  double h = 0, v = 0;
};

// Normal when left <= right and bottom <= top. Operations take the sides as they stand, unless they
// say otherwise.
struct CFPRect {
  CFPRect() = default;
  CFPRect(const CFPPoint& bottomLeft, const CFPPoint& topRight)
      : bottom(bottomLeft.v), left(bottomLeft.h), right(topRight.h), top(topRight.v) {}
  CFPRect(const QSFixedRect& rect)
      : CFPRect(QSFixedPoint{rect.left, rect.bottom}, QSFixedPoint{rect.right, rect.top}) {}
  QSFixedRect toFixedRect() const;
  QSFixedQuad toFixedQuad() const;

  float bottomAsFloat() const { return static_cast<float>(bottom); }
  float leftAsFloat() const { return static_cast<float>(left); }
  float rightAsFloat() const { return static_cast<float>(right); }
  float topAsFloat() const { return static_cast<float>(top); }
  double width() const { return std::abs(right - left); }
  double height() const { return std::abs(top - bottom); }
  void center(CFPPoint& out) const { out.set((left + right) / 2, (bottom + top) / 2); }
  friend bool operator==(const CFPRect&, const CFPRect&) = default;

  // The edges count as inside.
  bool contains(const CFPPoint& point) const { return SpansH(point.h) && SpansV(point.v); }
  bool contains(const CFPRect& other) const;
  // Whether the point is beside that side and less than the tolerance from it.
  bool pointLiesOnBottomSide(const CFPPoint& point, double tolerance) const;
  bool pointLiesOnTopSide(const CFPPoint& point, double tolerance) const;
  bool pointLiesOnLeftSide(const CFPPoint& point, double tolerance) const;
  bool pointLiesOnRightSide(const CFPPoint& point, double tolerance) const;

  // Moves a point that is outside to the nearest place inside, and answers whether it did.
  bool constrain(CFPPoint& point) const;
  // The same for the end of a segment, which moves back along it. Raises kErrorGeneral unless the
  // start is inside.
  bool constrainRaySegment(const CFPPoint& start, CFPPoint& end) const;

  // The insets that turn the other rectangle into this one.
  void diff(const CFPRect& other, CFPRect& insets) const;
  // Of the normalised rectangles. Always writes `out`; false when they only touch or lie apart.
  bool intersect(const CFPRect& other, CFPRect& out) const;
  void unionWith(const CFPRect& other, CFPRect& out) const;

  void inset(const CFPRect& insets);
  void inset(double dh, double dv) { inset(CFPRect({dh, dv}, {dh, dv})); }
  void outset(const CFPRect& insets);
  void outset(double dh, double dv) { inset(-dh, -dv); }
  void offset(double dh, double dv);
  void offsetH(double dh) { offset(dh, 0); }
  void offsetV(double dv) { offset(0, dv); }
  void expandToPoint(const CFPPoint& point) { unionWith({point, point}, *this); }
  void normalize();
  // As CFPPoint::quickRotate. A normal rectangle stays normal.
  void rotate(int16_t angle);

  double bottom = 0, left = 0, right = 0, top = 0;

 private:
  bool SpansH(double h) const { return left <= h && h <= right; }
  bool SpansV(double v) const { return bottom <= v && v <= top; }
};
