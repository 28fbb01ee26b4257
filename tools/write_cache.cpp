// Writes the byte-code cache of an application folder's scripts. The build runs it.
#include <dlfcn.h>

#include <cstdio>

#include "cli/own_tables.h"
#include "core/error.h"
#include "core/folders.h"
#include "core/plugins.h"
#include "core/preferences.h"
#include "foundation/host_error.h"
#include "plugin/scripts/folder_scripts.h"
#include "runtime/context.h"

namespace {

bool WriteCache(const char* program, const char* applicationFolder) {
  host::SetFolders(applicationFolder, host::TemporaryFolder());
  host::OverridePreference("JSPrefs/ConsoleOpen=true");
  host::OfferOwnTables();
  host::LoadPlugin(program, PluginMain, dlopen(nullptr, RTLD_LAZY));
  host::StartPlugins();
  const OnExit unload(host::UnloadPlugins);

  // A bare context, since the scripts are only to be compiled.
  const Owned<TZContext, TZContextDestroy> context(QTZCreateTZContext(nullptr, {}));
  return OrOnHostError(false, [&] { return CacheApplicationScripts(context.get()); });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s APPLICATION-FOLDER\n", argv[0]);
    return 2;
  }
  bool written = false;
  if (const auto error = host::Try([&] { written = WriteCache(argv[0], argv[1]); })) {
    std::fprintf(stderr, "%s\n", error->message.c_str());
  }
  return written ? 0 : 1;
}
