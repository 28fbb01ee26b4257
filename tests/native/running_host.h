// The real host, started around a plug-in that is linked into the same program.
#pragma once

#include <dlfcn.h>

#include "cli/own_tables.h"
#include "core/folders.h"
#include "core/plugins.h"
#include "core/preferences.h"
#include "plugin/scripts/globals_files.h"
#include "support/files.h"
#include "viewer/notifications.h"

class RunningHost {
 public:
  RunningHost() {
    Refresh();
    host::OfferOwnTables();
    host::LoadPlugin(BuildDir() / "lib/tezra/libTezra.so", PluginMain, dlopen(nullptr, RTLD_LAZY));
    host::StartPlugins();
    // As the viewer does once its plug-ins have started: the plug-in then follows documents.
    host::Broadcast<Notification::kAppDidInitialize>();
  }
  ~RunningHost() { host::UnloadPlugins(); }

  // The folders and the preferences as the viewer starts with them, whatever a test changed: the
  // user's folder and the temporary one are empty, and nothing that they held is remembered.
  void Refresh() {
    host::SetFolders(BuildDir() / "share/tezra", userFolder_.path());
    for (const auto& folder : {userFolder_.path(), host::TemporaryFolder()}) {
      for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::remove_all(entry);
      }
    }
    host::LoadPreferences(userFolder_ / "preferences.txt");
    ForgetLoadedGlobals();
  }

 private:
  TempFolder userFolder_;
};
