// Starting the viewer with its plug-ins, and ending it.
#pragma once

#include <filesystem>

#include "cli/options.h"

namespace host {

// Loads the preferences and the plug-ins and announces the start. Raises when that fails.
void StartApplication(const Options& options);

// Opens a file in a window, as a viewer does: a file that cannot be opened is told on standard
// error and in an alert, and answered false.
bool OpenFileOrTell(const std::filesystem::path& path);

// Undoes as much as was started. Raises only when the preferences cannot be saved.
void QuitApplication();

}  // namespace host
