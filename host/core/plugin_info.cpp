// What plug-ins may learn about the plug-ins that the viewer has loaded.
#include <iterator>
#include <memory>

#include "core/error.h"
#include "core/path.h"
#include "core/plugins.h"
#include "tezra/host/application.h"
#include "tezra/host/utility.h"

namespace host {

int32_t HostApplication_CountPlugIns() { return static_cast<int32_t>(LoadedPlugins().size()); }

// A plug-in of this viewer is built with it, and so carries its version.
QVPlugInInfo* HostApplication_AcquirePlugInInfo(int32_t index) {
  auto& plugins = LoadedPlugins();
  if (index < 0 || index >= std::ssize(plugins)) return nullptr;
  const _t_QSExtension& plugin = *std::next(plugins.begin(), index);
  auto info = std::make_unique<QVPlugInInfo>();
  info->name = plugin.callbacks.extensionName;
  info->loaded = plugin.initialized;
  HostApplication_GetVersion(&info->majorVersion, &info->minorVersion);
  info->path = NewPathName(plugin.path);
  info->resources = plugin.library;
  return info.release();
}

void HostApplication_ReleasePlugInInfo(QVPlugInInfo* info) {
  if (!info) return;
  HostUtility_ReleasePath(nullptr, info->path);
  delete info;
}

}  // namespace host
