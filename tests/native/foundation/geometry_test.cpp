// Points and rectangles in doubles.
#include "foundation/geometry.h"

#include <gtest/gtest.h>

#include "core/preferences.h"
#include "foundation/host_error.h"

namespace {

const CFPRect kBox({0, 0}, {200, 100});

TEST(Geometry, ConvertsToAndFromFixed) {
  // Fixed numbers have 16 bits after the point: 0x640000 is 100 and 0xC80000 is 200. The y axis
  // points up, so top is the larger value.
  const QSFixedRect fixed{.left = 0, .top = 0x640000, .right = 0xC80000, .bottom = 0};
  EXPECT_EQ(CFPRect(fixed), kBox);
  EXPECT_EQ(kBox.toFixedRect(), fixed);
  // The corners come in the order top left, top right, bottom left, bottom right.
  EXPECT_EQ(kBox.toFixedQuad(),
            (QSFixedQuad{{0, 0x640000}, {0xC80000, 0x640000}, {0, 0}, {0xC80000, 0}}));
  // 0x01000001 needs 25 significant bits, and the last one is lost, as in a float. The small value
  // 1 keeps its full precision.
  EXPECT_EQ(CFPPoint(QSFixedPoint{0x01000001, 1}), CFPPoint(256, 1.0 / kFixedOne));
  // 1e9 is far beyond the range of a fixed number and stops at the largest one.
  EXPECT_EQ(CFPPoint(-1, 1e9).toFixedPoint(), (QSFixedPoint{-65535, INT32_MAX}));
}

TEST(Geometry, TurnsByQuartersOnly) {
  const CFPRect original({1, 2}, {3, 5});
  // The turns are counterclockwise about the origin. At 90 degrees (x, y) becomes (-y, x), so x
  // runs from -5 to -2 and y from 1 to 3, with the corners put back in order.
  const std::pair<int16_t, CFPRect> turns[] = {
      {0, original},
      {90, {{-5, 1}, {-2, 3}}},
      {180, {{-3, -5}, {-1, -2}}},
      {270, {{2, -3}, {5, -1}}},
  };
  for (const auto& [angle, expected] : turns) {
    CFPRect rect = original;
    rect.rotate(angle);
    EXPECT_EQ(rect, expected) << angle;
  }
  // Even angles that equal a permitted turn, such as 360, are refused, and the rectangle keeps its
  // value.
  for (const int16_t angle : {45, -90, 360}) {
    CFPRect rect = original;
    EXPECT_EQ(CatchHostError([&] { rect.rotate(angle); }), kErrorGeneral);
    EXPECT_EQ(rect, original);
  }
}

TEST(Geometry, TransformsPoints) {
  CFPPoint point(1, 2);
  point.transform({1, 2, 3, 4, 5, 6});
  // x is 1*1 + 3*2 + 5 = 12, and y is 2*1 + 4*2 + 6 = 16.
  EXPECT_EQ(point, CFPPoint(12, 16));
  point.set(0, 2);
  // Zero times infinity would make x not a number. A zero coordinate has to contribute nothing,
  // which leaves the offset of 5.
  point.transform({INFINITY, 0, 0, 3, 5, 6});
  EXPECT_EQ(point, CFPPoint(5, 12));
}

TEST(Geometry, ConstrainsPointsAndSegments) {
  CFPPoint point(-5, 150);
  // The result tells whether the point had to be moved, so the second call on the same point gives
  // false.
  EXPECT_TRUE(kBox.constrain(point));
  EXPECT_EQ(point, CFPPoint(0, 100));
  EXPECT_FALSE(kBox.constrain(point));
  EXPECT_TRUE(kBox.pointLiesOnLeftSide({0.5, 100}, 1));
  EXPECT_FALSE(kBox.pointLiesOnTopSide({50, 101}, 1));

  point.set(300, 250);
  // The line from (100, 50) rises by one for each step to the right and meets the top, y = 100, at
  // x = 150. The point moves along this line, not to the nearest corner. The starting point must
  // lie in the box.
  EXPECT_TRUE(kBox.constrainRaySegment({100, 50}, point));
  EXPECT_EQ(point, CFPPoint(150, 100));
  EXPECT_FALSE(kBox.constrainRaySegment({100, 50}, point));
  EXPECT_EQ(CatchHostError([&] { kBox.constrainRaySegment({-1, 0}, point); }), kErrorGeneral);
}

TEST(Geometry, CombinesRectangles) {
  CFPRect result;
  // Rectangles that share no more than an edge do not intersect.
  EXPECT_FALSE(kBox.intersect({{200, 0}, {300, 100}}, result));
  // The corners may be given in any order.
  EXPECT_TRUE(kBox.intersect({{300, 60}, {150, 20}}, result));
  const CFPRect inner({150, 20}, {200, 60});
  EXPECT_EQ(result, inner);

  CFPRect insets;
  // The sides lie 150, 20, 0 and 40 apart on the left, bottom, right and top. Applying these
  // outward and then inward must lead to the box and back.
  inner.diff(kBox, insets);
  result.outset(insets);
  EXPECT_EQ(result, kBox);
  result.inset(insets);
  EXPECT_EQ(result, inner);

  // The point stretches the rectangle to x = 0 and y = 70. The outset then adds 1 on the left and
  // right and 2 at the top and bottom.
  result.expandToPoint({0, 70});
  result.outset(1, 2);
  EXPECT_EQ(result, CFPRect({-1, 18}, {201, 72}));
}

TEST(Geometry, SnapsOnlyWhenTheUserAsks) {
  int anyView = 0;  // Every view has the same grid.
  const auto view = reinterpret_cast<QVPageView>(&anyView);
  CFPPoint point(17, 19);
  // A missing view is an error even while snapping is switched off.
  EXPECT_EQ(CatchHostError([&] { point.maybeSnapToGrid(nullptr, GridAxes::kBoth); }),
            kErrorBadParameter);
  point.maybeSnapToGrid(view, GridAxes::kBoth);
  EXPECT_EQ(point, CFPPoint(17, 19));

  host::OverridePreference("Originals/SnapToGrid=true");
  // Only y may move, from 19 to 24, while x stays at 17 although it is off the grid too.
  point.maybeSnapToGrid(view, GridAxes::kVertical);
  EXPECT_EQ(point, CFPPoint(17, 24));
}

}  // namespace
