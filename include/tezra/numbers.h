// Conversions between doubles, integers and fixed-point numbers, none of which can overflow.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>

#include "tezra/types.h"

// Truncates toward zero. Beyond the range the result is the nearest limit; NaN gives the limit on
// the side of its sign bit.
template <std::integral Integer = int32_t>
Integer Saturate(double value) {
  using Limits = std::numeric_limits<Integer>;
  if (std::isnan(value)) return std::signbit(value) ? Limits::min() : Limits::max();
  if (value >= static_cast<double>(Limits::max())) return Limits::max();
  if (value <= static_cast<double>(Limits::min())) return Limits::min();
  return static_cast<Integer>(value);
}

// The half is added for negative numbers too, so -1.5 becomes one step more than -1.5.
inline QSFixed DoubleToFixed(double value) { return Saturate(value * kFixedOne + 0.5); }

constexpr double FixedToDouble(QSFixed value) { return static_cast<double>(value) / kFixedOne; }
