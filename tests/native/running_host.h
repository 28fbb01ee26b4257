// The real host, started around a plug-in that is linked into the same program.
#pragma once

#include <dlfcn.h>

#include "cli/own_tables.h"
#include "core/folders.h"
#include "core/plugins.h"
#include "support/files.h"

class RunningHost {
 public:
  RunningHost() {
    host::SetFolders(BuildDir() / "share/tezra", userFolder_.path());
    host::OfferOwnTables();
    host::LoadPlugin(BuildDir() / "lib/tezra/libTezra.so", PluginMain, dlopen(nullptr, RTLD_LAZY));
    host::StartPlugins();
  }
  ~RunningHost() { host::UnloadPlugins(); }

 private:
  TempFolder userFolder_;
};
