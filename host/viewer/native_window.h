// The toolkit's window in which the viewer shows all its documents.
#pragma once

#include "tezra/host/platform_inner.h"

namespace host {

// Null, as at the start, says that there is none.
void SetNativeWindow(GtkWidget* window);

}  // namespace host
