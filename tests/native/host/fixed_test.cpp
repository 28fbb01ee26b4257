// The host's fixed-point arithmetic.
#include <gtest/gtest.h>

#include "foundation/host_error.h"
#include "tezra/host/utility.h"

namespace {

// Checks how fixed-point values turn into text, how arithmetic behaves at the ends of the range,
// and that matrix calls may write over their own input. Values are written as multiples of kOne,
// which stands for 1.0, or as raw units where rounding matters.
constexpr QSFixed kOne = kFixedOne;

TEST(Fixed, TextIsShortAndRounded) {
  // One unit is 1/65536, about 0.000015, and prints as 0.00002: five decimals at most, even when 9
  // are asked for. Trailing zeros go, and -1 at 4 places rounds to 0 without a minus sign.
  const std::tuple<QSFixed, int32_t, const char*> cases[] = {
      {0, 4, "0"},
      {100 * kOne, 4, "100"},
      {-kOne / 2, 6, "-0.5"},
      {19661, 9, "0.3"},
      {1, 9, "0.00002"},
      {-1, 4, "0"},
      {-kOne + 1, 4, "-1"},
      {kOne / 3, 4, "0.3333"},
      {INT32_MIN, 4, "-32768"},
      {INT32_MIN + 1, 9, "-32767.99998"},
  };
  for (const auto& [value, places, expected] : cases) {
    char text[34];
    HostUtility_FixedToCString(value, text, sizeof text, places);
    EXPECT_STREQ(text, expected);
  }
}

TEST(Fixed, ArithmeticSaturates) {
  EXPECT_EQ(HostUtility_MultiplyFixed(-3 * kOne, kOne / 2), -3 * kOne / 2);
  // The product, -90000, lies below the least value, -32768, and must not wrap around.
  EXPECT_EQ(HostUtility_MultiplyFixed(300 * kOne, -300 * kOne), INT32_MIN);
  EXPECT_EQ(HostUtility_DivideFixed(-kOne, 4 * kOne), -kOne / 4);
  EXPECT_EQ(HostUtility_DivideFixed(kOne, 0), INT32_MAX);
}

TEST(Fixed, MatricesWorkInPlace) {
  const QSFixedMatrix quarterTurn{0, kOne, -kOne, 0, 0, 0};
  QSFixedMatrix matrix{2 * kOne, 0, 0, kOne, 10 * kOne, 0};
  // The old matrix applies first, then the turn: x from 0..1 becomes 10..12, then (x, y) becomes
  // (-y, x), so y from 0..3 ends up as x from -3..0.
  HostUtility_ConcatFixedMatrix(&matrix, &quarterTurn, &matrix);

  const QSFixedRect original{.left = 0, .top = 3 * kOne, .right = kOne, .bottom = 0};
  QSFixedRect rect = original;
  HostUtility_TransformFixedRect(&rect, &matrix, &rect);
  EXPECT_EQ(rect, (QSFixedRect{-3 * kOne, 12 * kOne, 0, 10 * kOne}));

  HostUtility_InvertFixedMatrix(&matrix, &matrix);
  HostUtility_TransformFixedRect(&rect, &matrix, &rect);
  EXPECT_EQ(rect, original);

  // The determinant is 1 * 1 - 1 * 1 = 0, so there is no inverse.
  QSFixedMatrix flat{kOne, kOne, kOne, kOne, 0, 0};
  EXPECT_EQ(CatchHostError([&] { HostUtility_InvertFixedMatrix(&flat, &flat); }),
            kErrorBadParameter);
}

}  // namespace
