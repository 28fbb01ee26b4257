// Where the console's text goes.
#include <cstdio>

#include "foundation/text.h"
#include "plugin/scripts/upcalls.h"
#include "runtime/upcalls.h"
#include "tezra/host/application.h"
#include "tezra/unicode.h"

namespace {

void Print(std::FILE* stream, std::string_view text) {
  if (!HostApplication_GetPrefFlag("JSPrefs", "ConsoleOpen", false)) return;
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

QSBool miPrintToJSConsole(QSConstText text) {
  Print(stdout, ToUtf8(TextUnits(text)));
  return true;
}

void PrintErrorToJSConsole(std::string_view message) {
  Print(stderr, std::string(message) + (message.ends_with('\n') ? "" : "\n"));
}
