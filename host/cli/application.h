// Starting the viewer with its plug-ins, and ending it.
#pragma once

#include "cli/options.h"

namespace host {

// Loads the preferences and the plug-ins and announces the start. Raises when that fails.
void StartApplication(const Options& options);

// Undoes as much as was started. Raises only when the preferences cannot be saved.
void QuitApplication();

}  // namespace host
