// The platform layer's facts and its debug output.
#include "foundation/unix/platform.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>

#include "tezra/host/application.h"

void mdOutputDebugString(const char* text) { std::fputs(text, stderr); }

std::string mdModuleNameOf(const void* address) {
  Dl_info module;
  if (!address || !dladdr(address, &module) || !module.dli_fname) return {};
  return std::filesystem::path(module.dli_fname).filename();
}

bool mdGetCancelState() {
  void* clientData = nullptr;
  const CancelProc cancelled = HostApplication_GetCancelProc(&clientData);
  return cancelled && cancelled(clientData);
}

bool UnixGetProductVersion(int32_t* major, int32_t* minor, int32_t* patch, char* date,
                           size_t size) {
  std::sscanf(TEZRA_VERSION, "%d.%d.%d", major, minor, patch);
  std::snprintf(date, size, "%s", __DATE__);
  return true;
}

bool mdGetSystemHighlightColor(PDColorValue color, bool text) {
  const QSFixed level = text ? kFixedOne : 0;
  *color = {PDColorSpace::kRGB, {level, level, level, 0}};
  return true;
}
