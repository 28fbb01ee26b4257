// Colour values and their conversions.
#include "hostdata/cos/colors.h"

#include <algorithm>
#include <cstdint>

#include "tezra/host/objects.h"
#include "tezra/host/utility.h"
#include "tezra/numbers.h"

namespace {

// Converts a colour record between spaces in place, and carries it to and from packed integers,
// 8-bit channels, PDF arrays and drawing operators. The space tag decides how many of the four
// components count; the others may hold leftovers and must not be read. Conversion overwrites the
// components that it reads from, so the source values have to be used before they are replaced and
// before the tag changes. Reading a colour as RGB goes through the same conversion, on a copy.
constexpr QSFixed kHalf = kFixedOne / 2;
// Weights of red, green and blue in a gray; they add up to one.
constexpr QSFixed kRedWeight = 19661;
constexpr QSFixed kGreenWeight = 38666;
constexpr QSFixed kBlueWeight = 7209;

// How many components a space uses.
int ComponentCount(PDColorSpace space) {
  switch (space) {
    case PDColorSpace::kGray:
      return 1;
    case PDColorSpace::kRGB:
      return 3;
    case PDColorSpace::kCMYK:
      return 4;
    case PDColorSpace::kNone:
      break;
  }
  // Zero covers both kNone and a value outside the enum, which is why IsSpace has to name kNone
  // separately.
  return 0;
}

bool IsSpace(PDColorSpace space) {
  return ComponentCount(space) > 0 || space == PDColorSpace::kNone;
}

// Serves RGB components and CMY inks alike. Since the weights total 65536, three components of one
// give one; red alone gives 19661, about 0.3.
QSFixed Weighted(QSFixed a, QSFixed b, QSFixed c) {
  return HostUtility_MultiplyFixed(a, kRedWeight) + HostUtility_MultiplyFixed(b, kGreenWeight) +
         HostUtility_MultiplyFixed(c, kBlueWeight);
}

QSFixed Complement(QSFixed value) { return kFixedOne - value; }

// Dividing by 255 and not 256 makes a full channel scale to 65536, which is exactly one.
QSFixed ChannelToFixed(uint32_t channel) {
  return Saturate(static_cast<float>(channel) / 255.0f * 65536.0f + 0.5);
}

}  // namespace

void QFPDColorValueSet(PDColorValueRec& color, PDColorSpace space, QSFixed v0, QSFixed v1,
                       QSFixed v2, QSFixed v3) {
  color = {.space = space, .value = {v0, v1, v2, v3}};
}

bool QFPDColorValueIs(const PDColorValueRec& color, PDColorSpace space) {
  return color.space == space;
}

bool QFPDColorValueEqual(const PDColorValueRec* a, const PDColorValueRec* b) {
  if (a == b) return true;
  if (!a || !b || a->space != b->space) return false;
  if (a->space == PDColorSpace::kNone) return true;
  // An unknown space has no components to compare, so two separate records of it are unequal even
  // when their bits match.
  const int count = ComponentCount(a->space);
  return count > 0 && std::equal(a->value, a->value + count, b->value);
}

bool QFPDColorValueConvert(PDColorValueRec& color, PDColorSpace target) {
  // The switch below has no default, so an unknown target must be turned away here or the function
  // would report success without converting.
  if (!IsSpace(target)) return false;
  if (target == color.space) return true;
  QSFixed* v = color.value;
  switch (target) {
    case PDColorSpace::kNone:
      QFPDColorValueSet(color, target, 0, 0, 0, 0);
      break;
    case PDColorSpace::kRGB:
      if (color.space == PDColorSpace::kGray) {
        v[1] = v[2] = v[0];
      } else if (color.space == PDColorSpace::kCMYK) {
        const QSFixed black = v[3];
        // Black is added to each ink and the sum capped at one before it is inverted. Cyan 0.25
        // with black 0.5 leaves red 0.25; cyan 0.75 with black 0.5 leaves red 0. The sum is 64-bit
        // so that it cannot overflow before the cap.
        for (int i = 0; i < 3; ++i) {
          v[i] =
              Complement(static_cast<QSFixed>(std::min<int64_t>(kFixedOne, int64_t{v[i]} + black)));
        }
      } else {
        v[0] = v[1] = v[2] = kHalf;
      }
      color.space = target;
      v[3] = 0;
      break;
    case PDColorSpace::kCMYK:
      if (color.space == PDColorSpace::kGray) {
        // The arguments are passed by value, so v[0] is read before the call overwrites the record
        // that v points into.
        QFPDColorValueSet(color, target, 0, 0, 0, Complement(v[0]));
      } else if (color.space == PDColorSpace::kRGB) {
        QFPDColorValueSet(color, target, Complement(v[0]), Complement(v[1]), Complement(v[2]), 0);
      } else {
        QFPDColorValueSet(color, target, 0, 0, 0, kHalf);
      }
      break;
    case PDColorSpace::kGray: {
      QSFixed gray = kHalf;
      if (color.space == PDColorSpace::kRGB) {
        gray = Weighted(v[0], v[1], v[2]);
      } else if (color.space == PDColorSpace::kCMYK) {
        // Full cyan with black 0.5 is 19661 + 32768 = 52429, which leaves a gray of 13107, about
        // 0.2. Ink beyond one gives 0, where the complement would be negative.
        const int64_t ink = int64_t{Weighted(v[0], v[1], v[2])} + v[3];
        gray = ink <= kFixedOne ? Complement(static_cast<QSFixed>(ink)) : 0;
      }
      QFPDColorValueSet(color, target, gray, 0, 0, 0);
      break;
    }
  }
  return true;
}

void QFPDColorValueFromRGB(PDColorValueRec& color, uint16_t red, uint16_t green, uint16_t blue) {
  color.space = PDColorSpace::kRGB;
  const uint16_t channels[] = {red, green, blue};
  for (int i = 0; i < 3; ++i) {
    color.value[i] = Saturate(channels[i] / 255.0 * 65536.0 + 0.5);
  }
}

bool QFPDColorValueGetRGB(const PDColorValueRec& color, uint16_t& red, uint16_t& green,
                          uint16_t& blue) {
  // The conversion works in place, so a copy keeps the caller's colour in its own space.
  PDColorValueRec rgb = color;
  if (!QFPDColorValueConvert(rgb, PDColorSpace::kRGB)) return false;
  uint16_t* channels[] = {&red, &green, &blue};
  // Adding 32768 before the shift rounds to the nearest channel: one half, 32768, becomes 128.
  for (int i = 0; i < 3; ++i) {
    *channels[i] = static_cast<uint16_t>((int64_t{rgb.value[i]} * 255 + 32768) >> 16);
  }
  return true;
}

void QSInt32ToPDColorValue(uint32_t packed, PDColorValueRec& color, PDColorSpace space) {
  // The shift binds tighter than the mask, so the byte is moved down first and then cut out.
  const auto channel = [&](int shift) { return ChannelToFixed(packed >> shift & 0xFF); };
  switch (space) {
    case PDColorSpace::kRGB:
      color.value[0] = channel(16);
      color.value[1] = channel(8);
      color.value[2] = channel(0);
      break;
    case PDColorSpace::kCMYK:
      for (int i = 0; i < 4; ++i) color.value[i] = channel(24 - 8 * i);
      break;
    case PDColorSpace::kGray:
      // Moving the number into the upper half makes 1 the fixed-point one, unlike the other
      // spaces, where 255 is full.
      color.value[0] = static_cast<QSFixed>((packed & 0xFFFF) << 16);
      break;
    case PDColorSpace::kNone:
      return;
  }
  color.space = space;
}

CosObj QFPDColorValueGetCosObj(CosDoc document, const PDColorValueRec& color) {
  // For kNone the loop adds nothing, and QFPDColorValueFromCosObj reads the empty array back as
  // kNone.
  const CosObj array = HostObjects_NewArray(document, kDirect);
  for (int i = 0; i < ComponentCount(color.space); ++i) {
    HostObjects_ArrayPut(array, i, HostObjects_NewFixed(document, kDirect, color.value[i]));
  }
  return array;
}

PDColorValueRec* QFPDColorValueFromCosObj(CosObj array, PDColorValueRec& color) {
  if (HostObjects_GetType(array) != CosType::kArray) return nullptr;
  const int32_t length = HostObjects_ArrayLength(array);
  const PDColorSpace space = length == 1   ? PDColorSpace::kGray
                             : length == 3 ? PDColorSpace::kRGB
                             : length == 4 ? PDColorSpace::kCMYK
                                           : PDColorSpace::kNone;
  color = {.space = space, .value = {}};
  for (int i = 0; i < ComponentCount(space); ++i) {
    color.value[i] = HostObjects_GetFixedValue(HostObjects_ArrayGet(array, i));
  }
  return &color;
}

std::string QFPDColorValueGetScript(const PDColorValueRec& color, bool stroke) {
  const auto numbers = [&](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      char number[34];
      HostUtility_FixedToCString(color.value[i], number, sizeof number, 6);
      text.append(i ? " " : "").append(number);
    }
    return text;
  };
  const QSFixed* v = color.value;
  switch (color.space) {
    case PDColorSpace::kRGB:
      // Only exactly equal components take the gray path, where the first one speaks for all
      // three.
      if (v[0] != v[1] || v[1] != v[2]) return numbers(3) + (stroke ? " RG" : " rg");
      [[fallthrough]];
    case PDColorSpace::kGray:
      return numbers(1) + (stroke ? " G" : " g");
    case PDColorSpace::kCMYK:
      return numbers(4) + (stroke ? " K" : " k");
    case PDColorSpace::kNone:
      break;
  }
  return {};
}
