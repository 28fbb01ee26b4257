// The pointer that the viewer shows. Without a window there is nothing to draw, but scripts and
// plug-ins still see what they set.
#include <algorithm>
#include <map>
#include <memory>

#include "core/error.h"
#include "tezra/host/application.h"

struct _t_QVCursor {
  int32_t number;
};

namespace host {
namespace {

// The numbers of the standard cursors.
constexpr int32_t kStandardCursors[] = {kBusyCursor};

QVCursor s_current = nullptr;

}  // namespace

QVCursor HostApplication_GetCursor() { return s_current; }

void HostApplication_SetCursor(QVCursor cursor) { s_current = cursor; }

QVCursor HostApplication_GetStandardCursor(int32_t number) {
  static std::map<int32_t, std::unique_ptr<_t_QVCursor>> cursors;
  if (std::ranges::find(kStandardCursors, number) == std::end(kStandardCursors)) {
    Raise(kErrorBadParameter, "There is no standard cursor " + std::to_string(number) + ".");
  }
  auto& cursor = cursors[number];
  if (!cursor) cursor = std::make_unique<_t_QVCursor>(_t_QVCursor{number});
  return cursor.get();
}

}  // namespace host
