// Fixed-point numbers as the host's own code uses them.
#pragma once

#include <string>

#include "tezra/types.h"

namespace host {

// Rounds to the nearest, saturating, so that every value that a fixed number can hold stays exact.
QSFixed NearestFixed(double value);

// Decimal text with the fewest places that read back as this value, rounded to at most `maxPlaces`.
std::string FixedToText(QSFixed value, int maxPlaces = 5);

}  // namespace host
