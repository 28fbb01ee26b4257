// Rectangles, quadrilaterals, matrices and distances in the host's 16.16 fixed-point records.
//
// A matrix maps (x, y) to (a x + c y + h, b x + d y + v). Scaling, translating and rotating a
// matrix apply the new step after what it did before. Values go to floating point through single
// precision and come back as (value * 65536 + 0.5) cut toward zero, saturating.
#pragma once

#include "tezra/types.h"

// The arguments in the order that PDF writes them.
void QFFixedRectSet(QSFixedRect& rect, QSFixed left, QSFixed bottom, QSFixed right, QSFixed top);
// Moves each side inward; negative amounts move it outward.
void QFFixedRectInset(QSFixedRect& rect, QSFixed dx, QSFixed dy);
void QFFixedRectOffset(QSFixedRect& rect, QSFixed dx, QSFixed dy);
// Adds each field of the delta to the same field.
void QFFixedRectDelta(QSFixedRect& rect, const QSFixedRect& delta);
// A rectangle of zero width or height is not empty.
bool QFFixedRectEmpty(const QSFixedRect& rect);
// `out` may be either operand. False when the result is empty; rectangles that share an edge meet.
bool QFFixedRectIntersect(QSFixedRect& out, const QSFixedRect& a, const QSFixedRect& b);
// Moves the rectangle as little as it takes to lie within the bounds and writes it to `out`, which
// may be null. A rectangle too large for the bounds is aligned with their left or top edge, and
// the answer is false.
bool QFFixedRectContain(QSFixedRect* out, const QSFixedRect& bounds, const QSFixedRect& rect);
void QFFixedRectGetMidPoint(const QSFixedRect& rect, QSFixedPoint& out);
// With left at most right and bottom at most top.
void QSFixedRectUpright(QSFixedRect& out, const QSFixedRect& rect);
void QFFixedRectToFixedQuad(const QSFixedRect& rect, QSFixedQuad& out);
// The upright box around the rectangle turned counter-clockwise about the origin.
void QFFixedRectRotate(QSFixedRect& out, const QSFixedRect& rect, int16_t degrees);

// The edges count as inside.
bool QFFixedPointInRect(const QSFixedRect& rect, const QSFixedPoint& point);
// For a convex quadrilateral whose corners follow each other as tl, tr, br, bl, in either sense.
// The edges count as inside.
bool QFFixedPointInQuad(const QSFixedQuad& quad, const QSFixedPoint& point);

void QFFixedMatrixSet(QSFixedMatrix& matrix, QSFixed a, QSFixed b, QSFixed c, QSFixed d, QSFixed h,
                      QSFixed v);
void QFFixedMatrixScale(QSFixedMatrix& matrix, QSFixed sx, QSFixed sy);
void QFFixedMatrixTranslate(QSFixedMatrix& matrix, QSFixed tx, QSFixed ty);
// Counter-clockwise; nothing for null. The sine and cosine are rounded up by half a unit, so 180
// degrees scales by -0xFFFF, not -0x10000.
void QFFixedMatrixRotate(QSFixedMatrix* matrix, int16_t degrees);
void QFFixedMatrixTransformQuad(QSFixedQuad& out, const QSFixedMatrix& matrix,
                                const QSFixedQuad& quad);

// An estimate without floating point: exact along the axes, at most some 12 % high elsewhere.
QSFixed QFFastFixedHypot(QSFixed dx, QSFixed dy);
QSFixed QFFixedHypot(QSFixed dx, QSFixed dy);
// a b / c in single precision.
QSFixed QFFixedMulDiv(QSFixed a, QSFixed b, QSFixed c);

// The distance from a point to the segment between two others, and the segment's nearest point.
double QFLineToPointDist(double x1, double y1, double x2, double y2, double px, double py);
double QFLineToPointDistEx(double x1, double y1, double x2, double y2, double px, double py,
                           double& nearestX, double& nearestY);
// Contract only: nothing in Tezra calls it.
QSFixed QFLineToPointDistFixed(const QSFixedPoint& p1, const QSFixedPoint& p2,
                               const QSFixedPoint& point);
QSFixed QFLineToPointDistFixedEx(const QSFixedPoint& p1, const QSFixedPoint& p2,
                                 const QSFixedPoint& point, QSFixedPoint& nearest);
// The same without floating point, measured with the fast estimate. Exact in the nearest point for
// segments of any length.
// Contract only: nothing in Tezra calls it.
QSFixed QFFastLineToPointDistFixed(const QSFixedPoint& p1, const QSFixedPoint& p2,
                                   const QSFixedPoint& point);
QSFixed QFFastLineToPointDistFixedEx(const QSFixedPoint& p1, const QSFixedPoint& p2,
                                     const QSFixedPoint& point, QSFixedPoint& nearest);
