// Where the console's text goes: into its window, or without a display to the standard streams.
#include <cstdio>
#include <cstdlib>

#include "foundation/text.h"
#include "plugin/scripts/upcalls.h"
#include "runtime/upcalls.h"
#include "tezra/host/application.h"
#include "tezra/unicode.h"
#include "ui/console/window.h"

namespace {

// Sends console text to the window, or to a standard stream when ConsoleWindow gives null. Both
// entry points end in Print, which drops the text while the ConsoleOpen preference is off.
void Write(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

bool IsEchoWanted() {
  const char* setting = std::getenv("QORV_JS_CONSOLE");
  return setting && std::string_view(setting) == "1";
}

void Print(const std::string& text, std::FILE* withoutDisplay) {
  if (!HostApplication_GetPrefFlag("JSPrefs", "ConsoleOpen", false)) return;
  // The echo comes on top of the normal output, not instead of it.
  if (IsEchoWanted()) Write(stderr, "=> JavaScript Console: " + text + '\n');
  CJSConsoleUnix* window = ConsoleWindow();
  window ? window->Append(text) : Write(withoutDisplay, text);
}

}  // namespace

QSBool miPrintToJSConsole(QSConstText text) {
  Print(ToUtf8(TextUnits(text)), stdout);
  return true;
}

void PrintErrorToJSConsole(std::string_view message) {
  // The message ends its line exactly once: "a" gains a newline, "a\n" stays as it is.
  Print(std::string(message) + (message.ends_with('\n') ? "" : "\n"), stderr);
}
