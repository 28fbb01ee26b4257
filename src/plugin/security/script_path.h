// Turning the path that a script names into one of the host's.
#pragma once

#include <string>

#include "foundation/path_name.h"

struct ScriptPathOptions {
  // A relative path starts beside this document's file; without one, in the working folder.
  PDDoc relativeTo = nullptr;
  // A member's `cFS`. A name that is empty or unknown stands for the file system of that document,
  // or else the default one.
  std::string fileSystem;
};

// The text is a device-independent path, or on a web file system a URL. The result holds no path
// when the text names none. It is not screened: see TZIsPathNameSafe.
CQSPathName ResolveScriptPath(const CQSText& text, const ScriptPathOptions& options = {});
