// The colours of plug-ins as the screen shows them.
#pragma once

#include "tezra/types.h"

namespace host {

struct ScreenColor {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;  // 0 for no colour.
};

// Each component of the colour clamped to [0, 1]; CMYK is converted without a profile.
ScreenColor ScreenColorOf(const PDColorValueRec& color);

}  // namespace host
