// Loading plug-ins and taking them through their life cycle.
#pragma once

#include <filesystem>
#include <list>
#include <string>

#include "tezra/plugin.h"

// A plug-in that has completed the handshake.
struct _t_QSExtension {
  std::filesystem::path path;
  void* library;  // From dlopen.
  PIHandshakeData callbacks;
  bool initialized = false;
};

namespace host {

// Opens a shared library and shakes hands with it. Raises, in one line, why it cannot be loaded.
QSExtension LoadPlugin(const std::filesystem::path& path);

// The same for a plug-in whose entry is at hand; `library` is a handle from dlopen.
QSExtension LoadPlugin(const std::filesystem::path& path, PluginMainProc main, void* library,
                       uint32_t handshakeVersion = kHandshakeVersion);

// Lets all loaded plug-ins export, then all import, then all initialise. Raises when one fails.
void StartPlugins();

// Runs the unload callbacks, the last loaded first. The libraries stay mapped, since they register
// types and exit handlers that cannot be withdrawn.
void UnloadPlugins();

// In the order of loading.
std::list<_t_QSExtension>& LoadedPlugins();

}  // namespace host
