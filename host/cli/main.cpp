// tezra-host: a small viewer that loads the plug-in and serves it real PDF files.
#include <iostream>

#include "cli/own_tables.h"
#include "core/error.h"
#include "core/plugins.h"

int main() {
  const auto error = host::Try([] {
    const auto prefix = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
    host::OfferOwnTables();
    host::LoadPlugin(prefix / "lib/tezra/libTezra.so");
    host::StartPlugins();
  });
  host::UnloadPlugins();
  if (error) std::cerr << "tezra-host: " << error->message << '\n';
  return error ? 2 : 0;
}
