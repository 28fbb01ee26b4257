// The host's side of the handshake and of the life cycle of a plug-in.
#include "core/plugins.h"

#include <dlfcn.h>

#include "core/atom.h"
#include "core/error.h"
#include "core/local_strings.h"
#include "core/tables.h"
#include "tezra/host/kernel.h"

namespace host {
namespace {

std::list<_t_QSExtension> s_plugins;

[[noreturn]] void Refuse(const std::filesystem::path& path, const std::string& cause) {
  Raise(kErrorGeneral, path.string() + ": cannot load the plug-in: " + cause);
}

std::string MissingTable() { return "it needs the table " + LastMissingTable(); }

void ShakeHands(_t_QSExtension& plugin, PluginMainProc main, uint32_t offeredVersion) {
  uint32_t version = 0;
  PISetupProc setUp = nullptr;
  if (!main(offeredVersion, &version, &setUp, &plugin.library) || !setUp) {
    Refuse(plugin.path, "it declines this host");
  }

  PISetupData setup{.handshakeVersion = version,
                    .extensionID = &plugin,
                    .kernel = HostKernel_GetTable(AtomOf("HostKernel"), 0)};
  if (!setUp(version, &setup) || !setup.handshake) {
    Refuse(plugin.path, version == kHandshakeVersion ? MissingTable() : "wrong handshake version");
  }
  if (!setup.handshake(version, &plugin.callbacks)) Refuse(plugin.path, "the handshake failed");
}

bool Succeeds(QSBool (*callback)()) { return !callback || callback(); }

}  // namespace

QSExtension LoadPlugin(const std::filesystem::path& path) {
  void* library = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!library) Refuse(path, dlerror());
  const auto main = reinterpret_cast<PluginMainProc>(dlsym(library, "PluginMain"));
  if (!main) Refuse(path, "it has no PluginMain");
  return LoadPlugin(path, main, library);
}

QSExtension LoadPlugin(const std::filesystem::path& path, PluginMainProc main, void* library,
                       uint32_t handshakeVersion) {
  // The record is the plug-in's identity from the start, but joins the list only on success.
  std::list<_t_QSExtension> candidate = {{.path = path, .library = library}};
  ShakeHands(candidate.front(), main, handshakeVersion);
  s_plugins.splice(s_plugins.end(), candidate);
  return &s_plugins.back();
}

void StartPlugins() {
  for (const auto& plugin : s_plugins) {
    if (!Succeeds(plugin.callbacks.exportHFTs)) Refuse(plugin.path, "it cannot export its tables");
  }
  for (const auto& plugin : s_plugins) {
    if (!Succeeds(plugin.callbacks.importReplaceAndRegister)) Refuse(plugin.path, MissingTable());
  }
  for (auto& plugin : s_plugins) {
    plugin.initialized = Succeeds(plugin.callbacks.init);
    if (!plugin.initialized) Refuse(plugin.path, "it failed to initialise");
  }
}

void UnloadPlugins() {
  for (; !s_plugins.empty(); s_plugins.pop_back()) {
    const auto& plugin = s_plugins.back();
    if (plugin.initialized) Try([&] { Succeeds(plugin.callbacks.unload); });
  }
  WithdrawPluginTables();
  ForgetAddedLocalStrings();
}

std::list<_t_QSExtension>& LoadedPlugins() { return s_plugins; }

// Host and plug-ins share one calling convention, so a procedure is its own callback.
QSCallback HostKernel_MakeCallback(QSExtension owner, QSCallback procedure) {
  Require(owner != nullptr, "A callback needs an owner.");
  return procedure;
}

}  // namespace host
