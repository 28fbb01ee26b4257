// The "JavaScript" page of the preferences: the section "JSPrefs" that the rest of the system
// reads.
#pragma once

#include <string>
#include <string_view>

// Makes the page and registers it with the host, once.
void initJSPrefs();

bool IsDebuggerEnabled();

// The editor command for a chosen program: the bare path when no known editor matches, else the
// path quoted for the template and the shell, followed by that editor's arguments.
std::string EditorCommandFor(std::string_view programPath);
