// Starting the viewer with its plug-ins, and ending it.
#pragma once

#include "cli/options.h"

namespace host {

// Loads the preferences and the plug-ins and announces the start. Raises when that fails.
void StartApplication(const Options& options);

// Undoes as much as was started. False when a plug-in could not keep what it keeps from run to
// run, which it has reported. Raises only when the preferences cannot be saved.
bool QuitApplication();

}  // namespace host
