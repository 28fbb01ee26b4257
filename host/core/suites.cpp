// The suite layer: which suites there are, and where each plug-in's resources come from.
#include "tezra/host/suites.h"

#include <map>
#include <string_view>

#include "core/error.h"
#include "core/plugins.h"
#include "gtk/dialog_manager.h"

struct _t_SuitePlugin {
  ResourceModule access;
  ResourceModule library;
};

namespace host {
namespace {

constexpr StringSuite kStringSuite = {.GetPluginAccess = HostSuites_GetResourceAccess};

constexpr struct {
  std::string_view name;
  int32_t version;
  const void* procedures;
} kSuites[] = {
    {StringSuite::kName, StringSuite::kVersion, &kStringSuite},
};

// By library, since that outlives the plug-in's record.
std::map<void*, _t_SuitePlugin> s_plugins;

void AcquireSuite(const char* name, int32_t version, const void** suite) {
  Deref(suite) = nullptr;
  for (const auto& known : kSuites) {
    if (known.name == &Deref(name) && known.version == version) *suite = known.procedures;
  }
  for (const SuiteOffer& known : DialogSuites()) {
    if (known.name == name && known.version == version) *suite = known.procedures;
  }
}

// The suites are constants, so there is nothing to count or free.
void ReleaseSuite(const char*, int32_t) {}

}  // namespace

const SuiteAccessTable* HostSuites_GetAccessTable() {
  static constexpr SuiteAccessTable kTable = {AcquireSuite, ReleaseSuite};
  return &kTable;
}

SuitePluginRef HostSuites_GetPluginRef(QSExtension extension) {
  void* library = Deref(extension).library;
  return &s_plugins.try_emplace(library, _t_SuitePlugin{library, library}).first->second;
}

ResourceModule HostSuites_GetResourceAccess(SuitePluginRef plugin) { return Deref(plugin).access; }

ResourceModule PluginLibrary(SuitePluginRef plugin) { return Deref(plugin).library; }

void HostSuites_SetResourceAccess(SuitePluginRef plugin, ResourceModule module) {
  Deref(plugin).access = module;
}

}  // namespace host
