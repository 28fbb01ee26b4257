// Colour values, their conversions and their PDF forms.
#include "hostdata/cos/colors.h"

#include <gtest/gtest.h>

#include "pdf/cos_document.h"
#include "tezra/host/objects.h"

namespace {

constexpr QSFixed kOne = kFixedOne;
constexpr QSFixed kHalf = kOne / 2;
constexpr PDColorSpace kGray = PDColorSpace::kGray;
constexpr PDColorSpace kRGB = PDColorSpace::kRGB;
constexpr PDColorSpace kCMYK = PDColorSpace::kCMYK;
constexpr PDColorSpace kNone = PDColorSpace::kNone;

PDColorValueRec Color(PDColorSpace space, QSFixed v0 = 0, QSFixed v1 = 0, QSFixed v2 = 0,
                      QSFixed v3 = 0) {
  PDColorValueRec color;
  QFPDColorValueSet(color, space, v0, v1, v2, v3);
  return color;
}

// CMYK adds black to each ink and stops at full: 1/2 + 1/2 gives 1, so that channel of RGB is 0,
// and a cyan of 1/4 without black leaves red at 3/4. RGB to CMYK only takes complements and leaves
// black at 0, while gray goes entirely into black: 1/4 becomes a black of 3/4. A colour without a
// space counts as middle gray.
TEST(Colors, Conversions) {
  const struct {
    PDColorValueRec from;
    PDColorSpace to;
    PDColorValueRec expected;
  } cases[] = {
      {Color(kRGB, kOne, kOne, kOne), kGray, Color(kGray, kOne)},
      {Color(kCMYK, 0, 0, 0, kOne), kGray, Color(kGray, 0)},
      {Color(kCMYK, 0, 0, 0, kOne), kRGB, Color(kRGB, 0, 0, 0)},
      {Color(kCMYK, kHalf, kHalf, kHalf, kHalf), kRGB, Color(kRGB, 0, 0, 0)},
      {Color(kCMYK, kOne / 4, 0, 0, 0), kRGB, Color(kRGB, 3 * kOne / 4, kOne, kOne)},
      {Color(kGray, kOne / 4, 7, 7, 7), kCMYK, Color(kCMYK, 0, 0, 0, 3 * kOne / 4)},
      {Color(kCMYK, 0, 0, 0, 3 * kOne / 4), kGray, Color(kGray, kOne / 4)},
      {Color(kRGB, kOne, 0, kHalf), kCMYK, Color(kCMYK, 0, kOne, kHalf, 0)},
      {Color(kNone), kRGB, Color(kRGB, kHalf, kHalf, kHalf)},
      {Color(kNone), kCMYK, Color(kCMYK, 0, 0, 0, kHalf)},
      {Color(kNone), kGray, Color(kGray, kHalf)},
      {Color(kRGB, 1, 2, 3), kNone, Color(kNone)},
  };
  for (const auto& [from, to, expected] : cases) {
    // The conversion works in place, so each case converts a copy.
    PDColorValueRec color = from;
    EXPECT_TRUE(QFPDColorValueConvert(color, to));
    EXPECT_EQ(color, expected) << int(from.space) << " to " << int(to);
  }
  PDColorValueRec color = Color(kRGB, 1, 2, 3, 4);
  // An unknown target space is refused, and the colour must be left untouched.
  EXPECT_FALSE(QFPDColorValueConvert(color, static_cast<PDColorSpace>(5)));
  EXPECT_EQ(color, Color(kRGB, 1, 2, 3, 4));
}

TEST(Colors, ChannelsAndComparisons) {
  PDColorValueRec color = Color(kGray, 0, 0, 0, 9);
  // A channel of 255 maps exactly to one, and the others are rounded: 128 * 65536 / 255 is
  // 32896.5, which gives 32897.
  QFPDColorValueFromRGB(color, 255, 0, 128);
  EXPECT_EQ(color, Color(kRGB, kOne, 0, 32897, 9));
  uint16_t red = 0, green = 0, blue = 0;
  EXPECT_TRUE(QFPDColorValueGetRGB(Color(kGray, kOne), red, green, blue));
  EXPECT_EQ(std::tie(red, green, blue), std::make_tuple(255, 255, 255));

  // The bytes are red, green and blue from high to low: FF, 00, 80.
  QSInt32ToPDColorValue(0xFF0080, color, kRGB);
  EXPECT_EQ(color, Color(kRGB, kOne, 0, 32897, 9));
  // For CMYK the lowest byte is black.
  QSInt32ToPDColorValue(0x000000FF, color, kCMYK);
  EXPECT_EQ(color, Color(kCMYK, 0, 0, 0, kOne));
  // For gray the low 16 bits are the whole part of the value: 0x0002 gives 2.0. The upper half,
  // 0x1234, is dropped, and the result is not limited to 1.
  QSInt32ToPDColorValue(0x12340002, color, kGray);
  EXPECT_EQ(color, Color(kGray, 2 * kOne, 0, 0, kOne));
  EXPECT_TRUE(QFPDColorValueIs(color, kGray));

  // The two differ only in a component that gray does not use, so they must compare equal.
  const PDColorValueRec a = Color(kGray, kHalf, 1);
  const PDColorValueRec b = Color(kGray, kHalf, 2);
  const PDColorValueRec odd = Color(static_cast<PDColorSpace>(5));
  EXPECT_TRUE(QFPDColorValueEqual(&a, &b));
  EXPECT_FALSE(QFPDColorValueEqual(&a, nullptr));
  const PDColorValueRec none1 = Color(kNone, 1), none2 = Color(kNone, 2);
  EXPECT_TRUE(QFPDColorValueEqual(&none1, &none2));
  const PDColorValueRec odd2 = odd;
  // With an unknown space nothing tells which components count, so a colour equals only itself, by
  // address, and not a copy with the same content.
  EXPECT_TRUE(QFPDColorValueEqual(&odd, &odd));
  EXPECT_FALSE(QFPDColorValueEqual(&odd, &odd2));
}

TEST(Colors, PdfArraysAndOperators) {
  _t_CosDoc document;
  // RGB writes three numbers, so the fourth component, 7, does not reach the array.
  const CosObj array = QFPDColorValueGetCosObj(&document, Color(kRGB, kOne, kHalf, 0, 7));
  EXPECT_EQ(host::ObjectOf(array).unparse(), "[ 1 0.5 0 ]");
  PDColorValueRec color;
  EXPECT_EQ(QFPDColorValueFromCosObj(array, color), &color);
  EXPECT_EQ(color, Color(kRGB, kOne, kHalf, 0));
  // Anything but an array is answered with null, while success returns the address of the colour
  // passed in.
  EXPECT_EQ(QFPDColorValueFromCosObj(HostObjects_NewInteger(nullptr, kDirect, 1), color), nullptr);
  const CosObj pair = host::HandleOf(document, QPDFObjectHandle::parse("[1 1]"));
  QFPDColorValueFromCosObj(pair, color);
  // The number of elements chooses the space. Two fit none, so the colour ends up without one.
  EXPECT_EQ(color, Color(kNone));

  // Equal RGB channels are written with the shorter gray operator. Capital operators set the
  // stroke colour, small ones the fill. Numbers are rounded to five decimals: 1 / 65536 is about
  // 0.0000153 and is written as 0.00002. A colour without a space writes nothing.
  const struct {
    PDColorValueRec color;
    bool stroke;
    const char* script;
  } cases[] = {
      {Color(kRGB, kHalf, kHalf, kHalf), false, "0.5 g"},
      {Color(kRGB, kOne, 0, kHalf), true, "1 0 0.5 RG"},
      {Color(kGray, kOne / 4), true, "0.25 G"},
      {Color(kCMYK), true, "0 0 0 0 K"},
      {Color(kCMYK, 0, kOne, 0, 1), false, "0 1 0 0.00002 k"},
      {Color(kNone), false, ""},
  };
  for (const auto& [input, stroke, script] : cases) {
    EXPECT_EQ(QFPDColorValueGetScript(input, stroke), script);
  }
}

}  // namespace
