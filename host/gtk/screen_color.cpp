// Converts the colours of plug-ins for drawing on the screen.
#include "gtk/screen_color.h"

#include <algorithm>

namespace host {

// Scales 16.16 fixed-point components to fractions, 65536 being full intensity; alpha stays at its
// default of 1 except for no colour, which comes back transparent.
ScreenColor ScreenColorOf(const PDColorValueRec& color) {
  const auto part = [&](int i) { return std::clamp(color.value[i] / 65536.0, 0.0, 1.0); };
  switch (color.space) {
    case PDColorSpace::kGray:
      return {part(0), part(0), part(0)};
    case PDColorSpace::kRGB:
      return {part(0), part(1), part(2)};
    case PDColorSpace::kCMYK:
      // Cyan 0.5 with black 0.5 gives red 0.25.
      return {(1 - part(0)) * (1 - part(3)), (1 - part(1)) * (1 - part(3)),
              (1 - part(2)) * (1 - part(3))};
    case PDColorSpace::kNone:
      break;
  }
  return {0, 0, 0, 0};
}

}  // namespace host
