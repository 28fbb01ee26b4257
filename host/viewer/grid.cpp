// The layout grid, which is the same in every page view.
#include <cmath>

#include "core/error.h"
#include "core/fixed.h"
#include "tezra/host/application.h"
#include "tezra/numbers.h"

namespace host {
namespace {

constexpr double kGridSpacing = 12;  // Points.

QSFixed Snap(QSFixed coordinate) {
  return NearestFixed(std::round(FixedToDouble(coordinate) / kGridSpacing) * kGridSpacing);
}

}  // namespace

void HostApplication_SnapPointToGrid(QVPageView view, QSFixedPoint* point, GridAxes axes) {
  Require(view && point);
  if (axes != GridAxes::kVertical) point->h = Snap(point->h);
  if (axes != GridAxes::kHorizontal) point->v = Snap(point->v);
}

}  // namespace host
