// The order of start-up and shut-down.
#include "cli/application.h"

#include <glib.h>

#include <set>
#include <utility>

#include "cli/own_tables.h"
#include "core/folders.h"
#include "core/plugins.h"
#include "core/preferences.h"
#include "viewer/answers.h"
#include "viewer/idle.h"
#include "viewer/notifications.h"
#include "viewer/window.h"

namespace fs = std::filesystem;

namespace host {
namespace {

// Brings the viewer up and takes it down. The folders are set first, since the preferences and the
// user's plug-ins are found through them; then the host's tables are offered, the plug-ins loaded
// and started, and the start broadcast. This flag marks that point: after a start that failed
// earlier, quitting skips the windows and the farewell broadcasts but still unloads the plug-ins
// and saves the preferences.
bool s_announced = false;

// In the order of their names; a folder that is missing has none.
std::set<fs::path> LibrariesIn(const fs::path& folder) {
  std::set<fs::path> libraries;
  std::error_code ignored;
  for (const fs::path& item : fs::directory_iterator(folder, ignored)) {
    if (item.extension() == ".so") libraries.insert(item);
  }
  return libraries;
}

void LoadPlugins(const fs::path& installedFolder) {
  const fs::path scripting = installedFolder / "libTezra.so";
  LoadPlugin(scripting);
  for (const fs::path& folder : {installedFolder, UserFolder() / "plugins"}) {
    for (const fs::path& library : LibrariesIn(folder)) {
      // The scripting library was loaded ahead of the rest, so the scan of its own folder must
      // pass it over.
      if (library != scripting) LoadPlugin(library);
    }
  }
}

}  // namespace

void StartApplication(const Options& options) {
  // Two levels up from the program: /opt/x/bin/tezra-host gives /opt/x.
  const fs::path prefix = fs::canonical("/proc/self/exe").parent_path().parent_path();
  SetFolders(prefix / "share/tezra",
             options.home.empty() ? fs::path(g_get_user_config_dir()) / "tezra" : options.home);
  LoadPreferences(UserFolder() / "preferences.txt");
  for (const std::string& assignment : options.preferences) OverridePreference(assignment);
  for (const std::string& answer : options.answers) QueueAnswer(answer);

  OfferOwnTables();
  LoadPlugins(prefix / "lib/tezra");
  StartPlugins();
  // Set before the broadcasts, so that if one of them raises, quitting still closes the windows
  // and sends its own broadcasts.
  s_announced = true;
  Broadcast<Notification::kAppInitialized>();
  Broadcast<Notification::kAppDidInitialize>();
  RunDeferredProcs();
}

void QuitApplication() {
  // Clears the flag as it reads it, so a second call does not repeat the farewell.
  if (std::exchange(s_announced, false)) {
    CloseAllWindows();
    Broadcast<Notification::kAppWillQuit>();
    Broadcast<Notification::kSuitesWillUnload>();
  }
  UnloadPlugins();
  SavePreferences();
}

}  // namespace host
