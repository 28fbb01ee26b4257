// The screen for paths at which a script wants a file written or read.
#pragma once

#include <string>

#include "tezra/types.h"

// Refuses a local path that leads into a system folder, as spelled or through links, that holds a
// character special to a shell, or whose name is hidden or lacks the extension. That is given
// without its dot; null accepts any. Paths on remote file systems pass.
QSBool TZIsPathNameSafe(QSFileSys fileSys, QSPathName path, const char* extension);
// Why the path is refused, in a sentence; empty for a path that passes.
std::string WhyPathIsRefused(QSFileSys fileSys, QSPathName path, const char* extension);
