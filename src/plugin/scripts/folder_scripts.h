// Folder-level scripts, which TZLoadScripts runs when a context is made, in this order:
//   the application's Config.js and glob.js, the user's glob.js, the byte-code cache,
//   the application's other files, the user's other files.
// glob.js runs a line at a time under the event Internal/Exec, and the rest under App/Init.
// glob.settings.js and the application's debugger.js are left out.
#pragma once

#include <string>

#include "plugin/scripts/script_folders.h"
#include "runtime/upcalls.h"

// Runs the text of the user's kGlobalSettingsScript in the context under the event Internal/Exec.
// Answers its value as a temporary; null when it is empty or fails.
TZVal RunGlobalSettingsText(TZContext context, const std::string& bytes);

// Writes the byte-code cache of the application's ordinary scripts. A failure is told on the
// console.
bool CacheApplicationScripts(TZContext context);
