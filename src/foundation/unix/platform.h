// What this platform says of itself, and its fixed answers for the features that it lacks.
#pragma once

#include <string>

#include "tezra/types.h"

// Writes to standard error.
void mdOutputDebugString(const char* text);

// The file name of the library or program that holds the code at that address, such as
// "counter.so"; empty when none does.
std::string mdModuleNameOf(const void* address);

// The version's three numbers and, cut to fit, the day of the build. Always true.
bool UnixGetProductVersion(int32_t* major, int32_t* minor, int32_t* patch, char* date, size_t size);

// The colour of selected text if `text` is set, else of its background. Always true.
// Contract only: nothing in Tezra calls it.
bool mdGetSystemHighlightColor(PDColorValue color, bool text);

// Contract only: nothing in Tezra calls it.
inline int32_t mdGetSystemScrollWidth() { return 15; }

// Whether the user has asked the host to stop what runs, as with an interrupt.
bool mdGetCancelState();

// There is no clipboard or native drawing.
// Contract only: nothing in Tezra calls it.
inline size_t mdGetClipboardTextLen() { return 0; }
// Contract only: nothing in Tezra calls it.
inline void mdFillWindowRect() {}
// Contract only: nothing in Tezra calls it.
inline void mdAssert() {}

// The console window comes and goes with its output, not on request.
// Contract only: nothing in Tezra calls it.
inline bool IsDebugConslAvailable() { return true; }
inline bool miDisplayJSConsole() { return true; }
// Contract only: nothing in Tezra calls it.
inline void miCloseJSConsole() {}
// Contract only: nothing in Tezra calls it.
inline void miClearJSConsole() {}
inline QVDoc GetQVDocActiveOnConsoleOpen() { return nullptr; }

// There is no debugger, so nothing keeps a script from running.
inline bool IsDebuggerOn() { return false; }
// Contract only: nothing in Tezra calls it.
inline QSBool TZIsDebugFromStart() { return false; }
// Contract only: nothing in Tezra calls it.
inline QSBool TZDebuggerIsDebugging() { return false; }
// Contract only: nothing in Tezra calls it.
inline bool TZDebuggerIsYielding() { return false; }
// Contract only: nothing in Tezra calls it.
inline bool TZDebuggerCanExec() { return true; }
// Contract only: nothing in Tezra calls it.
inline bool TZDebuggerExecuteConsole() { return false; }
// Contract only: nothing in Tezra calls it.
inline bool TZDebuggerLoadBreakpoints() { return false; }
// Contract only: nothing in Tezra calls it.
inline void TZDebuggerDocClose(PDDoc) {}
// Contract only: nothing in Tezra calls it.
inline void TZDebuggerQuitCleanUp() {}
// Contract only: nothing in Tezra calls it.
inline void JSDebuggerRefresh() {}
inline void WDGDisplayJSDebugger() {}
