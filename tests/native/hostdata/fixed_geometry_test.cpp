// Fixed-point rectangles, matrices and distances.
#include "hostdata/pdf/fixed_geometry.h"

#include <gtest/gtest.h>

namespace {

// Fixed-point geometry is checked against small figures that can be worked out by hand, mostly in
// multiples of this unit. Rectangles come first, then matrices and the quads they move, then
// points in quads, and last the distances to segments. Results come back through output arguments,
// and some calls are given the same variable as input and output, which has to work. Tables hold
// the cases that differ in their numbers alone.
constexpr QSFixed kOne = kFixedOne;

// Takes the edges as left, bottom, right, top, whereas the struct stores left, top, right, bottom.
QSFixedRect Rect(QSFixed left, QSFixed bottom, QSFixed right, QSFixed top) {
  QSFixedRect rect;
  QFFixedRectSet(rect, left, bottom, right, top);
  return rect;
}

TEST(FixedGeometry, RectanglesMeetAtAnEdgeAndMoveIntoBounds) {
  EXPECT_EQ(Rect(1, 2, 3, 4), (QSFixedRect{.left = 1, .top = 4, .right = 3, .bottom = 2}));
  // A rectangle without width or height is not empty; it becomes empty once its edges cross.
  EXPECT_FALSE(QFFixedRectEmpty(Rect(5, 5, 5, 5)));
  EXPECT_TRUE(QFFixedRectEmpty(Rect(5, 5, 4, 6)));

  QSFixedRect a = Rect(0, 0, 10, 10);
  QSFixedRect out;
  EXPECT_TRUE(QFFixedRectIntersect(out, a, Rect(10, 0, 20, 10)));
  EXPECT_EQ(out, Rect(10, 0, 10, 10));
  EXPECT_FALSE(QFFixedRectIntersect(out, a, Rect(11, 0, 20, 10)));
  // The output is also an input. The top becomes the smaller of 10 and 5, the bottom the larger of
  // 0 and -5.
  EXPECT_TRUE(QFFixedRectIntersect(a, a, Rect(5, -5, 15, 5)));
  EXPECT_EQ(a, Rect(5, 0, 10, 5));

  const QSFixedRect bounds = Rect(0, 0, 100, 100);
  // The rectangle moves and keeps its size of 20 by 25: 10 to the left to end at 100, and 5 up to
  // start at 0.
  EXPECT_TRUE(QFFixedRectContain(&out, bounds, Rect(90, -5, 110, 20)));
  EXPECT_EQ(out, Rect(80, 0, 100, 25));
  // 200 by 200 cannot fit, so the answer is false, yet the output is still set, with its left and
  // top edges on those of the bounds.
  EXPECT_FALSE(QFFixedRectContain(&out, bounds, Rect(-50, 0, 150, 200)));
  EXPECT_EQ(out, Rect(0, -100, 200, 100));
  EXPECT_TRUE(QFFixedRectContain(nullptr, bounds, Rect(1, 1, 2, 2)));

  QSFixedRect moved = Rect(0, 0, 10, 10);
  QFFixedRectInset(moved, 2, 3);
  QFFixedRectOffset(moved, 1, -1);
  EXPECT_EQ(moved, Rect(3, 2, 9, 6));
  QSFixedRect upright;
  QSFixedRectUpright(upright, Rect(9, 6, 3, 2));
  EXPECT_EQ(upright, Rect(3, 2, 9, 6));
  QSFixedPoint middle;
  QFFixedRectGetMidPoint(Rect(0, 0, 3 * kOne, kOne), middle);
  EXPECT_EQ(middle, (QSFixedPoint{3 * kOne / 2, kOne / 2}));
}

TEST(FixedGeometry, RotationsRoundTheirSineAndCosineUp) {
  const QSFixedMatrix identity{kOne, 0, 0, kOne, 0, 0};
  const struct {
    int16_t degrees;
    QSFixedMatrix expected;
  } cases[] = {
      {90, {0, kOne, -kOne, 0, 0, 0}},
      {180, {-0xFFFF, 0, 0, -0xFFFF, 0, 0}},
      {270, {0, -0xFFFF, 0xFFFF, 0, 0, 0}},
      {360, identity},
  };
  // Where the sine or cosine is -1 it comes out as -0xFFFF, one unit nearer to zero, while 0 and 1
  // stay exact. At 270 degrees this shows in both sine terms.
  for (const auto& [degrees, expected] : cases) {
    QSFixedMatrix matrix = identity;
    QFFixedMatrixRotate(&matrix, degrees);
    EXPECT_EQ(matrix, expected) << degrees;
  }
  QFFixedMatrixRotate(nullptr, 90);

  // Each step applies after those before it.
  QSFixedMatrix matrix;
  // Followed for the origin: the translation takes it to (10, 0), the rotation to (0, 10), and the
  // scaling doubles its horizontal 0. In another order the last two numbers would differ.
  QFFixedMatrixSet(matrix, kOne, 0, 0, kOne, 0, 0);
  QFFixedMatrixTranslate(matrix, 10 * kOne, 0);
  QFFixedMatrixRotate(&matrix, 90);
  QFFixedMatrixScale(matrix, 2 * kOne, kOne);
  EXPECT_EQ(matrix, (QSFixedMatrix{0, kOne, -2 * kOne, 0, 0, 10 * kOne}));

  QSFixedRect turned;
  QFFixedRectRotate(turned, Rect(0, 0, 4 * kOne, 2 * kOne), 90);
  EXPECT_EQ(turned, Rect(-2 * kOne, 0, 0, 4 * kOne));
  QSFixedQuad quad;
  QFFixedRectToFixedQuad(Rect(0, 0, kOne, kOne), quad);
  // Transforms the quad in place. The corner (1, 1) goes to 2 * 1 + 1 = 3 across and stays at 1
  // up.
  QFFixedMatrixTransformQuad(quad, QSFixedMatrix{2 * kOne, 0, 0, kOne, kOne, 0}, quad);
  EXPECT_EQ(quad.tr, (QSFixedPoint{3 * kOne, kOne}));
  EXPECT_EQ(quad.bl, (QSFixedPoint{kOne, 0}));
}

TEST(FixedGeometry, PointsLieInsideOnTheEdgesOfSlantedQuads) {
  // A parallelogram slanted to the right, corners in their order around it.
  const QSFixedQuad slanted{
      .tl = {2 * kOne, 2 * kOne}, .tr = {6 * kOne, 2 * kOne}, .bl = {0, 0}, .br = {4 * kOne, 0}};
  // At height y the quad runs from x = y to x = y + 4. So (5, 1.5) is inside, as 5 is below 5.5,
  // but (5, 0.5) is outside, as 5 is above 4.5. The points (0.5, 1) and (5, 0.5) lie within the
  // bounding box, so a test of that box alone would fail here.
  const struct {
    QSFixedPoint point;
    bool inside;
  } cases[] = {
      {{5 * kOne, kOne + kOne / 2}, true},
      {{kOne / 2, kOne / 4}, true},
      {{kOne, kOne}, true},
      {{4 * kOne, 0}, true},
      {{kOne / 2, kOne}, false},
      {{5 * kOne, kOne / 2}, false},
      {{3 * kOne, 3 * kOne}, false},
  };
  for (const auto& [point, inside] : cases) {
    EXPECT_EQ(QFFixedPointInQuad(slanted, point), inside) << point.h << "," << point.v;
  }
  QSFixedQuad square;
  QFFixedRectToFixedQuad(Rect(0, 0, kOne, kOne), square);
  EXPECT_TRUE(QFFixedPointInQuad(square, {kOne, kOne / 2}));
  EXPECT_FALSE(QFFixedPointInQuad(square, {kOne + 1, kOne / 2}));
  EXPECT_TRUE(QFFixedPointInRect(Rect(0, 0, kOne, kOne), {kOne, 0}));
  EXPECT_FALSE(QFFixedPointInRect(Rect(0, 0, kOne, kOne), {0, -1}));
}

TEST(FixedGeometry, DistancesToSegments) {
  // The fast form adds half the shorter side to the longer: 4 + 3 / 2 = 5.5, where the exact
  // length is 5.
  EXPECT_EQ(QFFastFixedHypot(3 * kOne, 4 * kOne), 5 * kOne + kOne / 2);
  EXPECT_EQ(QFFixedHypot(3 * kOne, -4 * kOne), 5 * kOne);
  EXPECT_EQ(QFFixedMulDiv(3 * kOne, 4 * kOne, 2 * kOne), 6 * kOne);

  double x = 0;
  double y = 0;
  // The point lies past the end of the segment, so the nearest point is the end (10, 0), and the
  // sides 3 and 4 give 5.
  EXPECT_DOUBLE_EQ(QFLineToPointDistEx(0, 0, 10, 0, 13, 4, x, y), 5);
  EXPECT_EQ(x, 10);
  // A segment of no length is treated as a point, without a division by its length.
  EXPECT_DOUBLE_EQ(QFLineToPointDist(1, 1, 1, 1, 4, 5), 5);
  EXPECT_DOUBLE_EQ(QFLineToPointDistEx(0, 0, 10, 0, 4, -3, x, y), 3);
  EXPECT_EQ(x, 4);

  QSFixedPoint nearest;
  EXPECT_EQ(QFLineToPointDistFixedEx({0, 0}, {10 * kOne, 0}, {4 * kOne, 3 * kOne}, nearest),
            3 * kOne);
  EXPECT_EQ(nearest, (QSFixedPoint{4 * kOne, 0}));

  // Long segments, far beyond what a fixed-point square can hold.
  const struct {
    QSFixedPoint p1, p2, point, nearest;
    QSFixed distance;
  } cases[] = {
      {{0, 0}, {1000 * kOne, 0}, {400 * kOne, 3 * kOne}, {400 * kOne, 0}, 3 * kOne},
      {{-30000 * kOne, 0}, {30000 * kOne, 0}, {kOne, -2 * kOne}, {kOne, 0}, 2 * kOne},
      {{0, 0}, {500 * kOne, 500 * kOne}, {0, 2 * kOne}, {kOne, kOne}, kOne + kOne / 2},
      {{0, 0}, {10 * kOne, 0}, {-3 * kOne, 4 * kOne}, {0, 0}, 5 * kOne + kOne / 2},
      {{kOne, kOne}, {kOne, kOne}, {kOne, 4 * kOne}, {kOne, kOne}, 3 * kOne},
  };
  for (const auto& [p1, p2, point, expectedNearest, distance] : cases) {
    EXPECT_EQ(QFFastLineToPointDistFixedEx(p1, p2, point, nearest), distance) << point.h;
    EXPECT_EQ(nearest, expectedNearest) << point.h;
  }
}

}  // namespace
