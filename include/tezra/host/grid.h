// The layout grid of a page view.
#pragma once

#include <cstdint>

// The coordinates of a point that snap to the grid.
enum class GridAxes : int8_t { kBoth, kHorizontal, kVertical };
