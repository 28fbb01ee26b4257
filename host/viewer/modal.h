// Whether the user is being held by an alert or a dialog.
#pragma once

#include "tezra/owned.h"

namespace host {

// Held for as long as one is up.
[[nodiscard]] ScopedValue<bool> EnterModalState();

}  // namespace host
