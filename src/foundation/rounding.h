// Rounding doubles to 32-bit integers, saturating beyond their range.
#pragma once

#include "tezra/numbers.h"

// Contract only: nothing in Tezra calls it.
inline int32_t miFloor(double value) { return Saturate(std::floor(value)); }

// Contract only: nothing in Tezra calls it.
inline int32_t miCeil(double value) { return Saturate(std::ceil(value)); }

// Halves go toward zero.
// Contract only: nothing in Tezra calls it.
inline int32_t miRoundToInt(double value) {
  const double whole = std::trunc(value);
  return Saturate(std::abs(value - whole) > 0.5 ? whole + std::copysign(1.0, value) : whole);
}
