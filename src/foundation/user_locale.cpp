// Asks the host and the C library about the user's locale.
#include "foundation/user_locale.h"

#include <cstring>
#include <ctime>

#include "foundation/extension.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/shell.h"

namespace {

bool EnsureShellTable() {
  if (!gHostShellHFT && EnsureTable(gHostAuxiliaryHFT, "HostAuxiliary", 0x80080001)) {
    const HFT table = HostAuxiliary_GetTable(HostKernel_AtomFromString("HostShell"), 0x60000);
    gHostShellHFT = static_cast<const HostShellTable*>(table);
  }
  return gHostShellHFT != nullptr;
}

}  // namespace

bool IsUIMirrored() {
  static const bool s_mirrored = EnsureShellTable() && HostShell_IsUIMirrored();
  return s_mirrored;
}

const char* miStrftime(const char* format) {
  static char s_text[130];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Without a format, the fixed English form that no locale changes.
  size_t size = format ? std::strftime(s_text, sizeof s_text, format, &local)
                       // NOLINTNEXTLINE(bugprone-unsafe-functions)
                       : std::strlen(asctime_r(&local, s_text));
  if (size > 0 && s_text[size - 1] == '\n') --size;
  s_text[size] = 0;
  return s_text;
}
