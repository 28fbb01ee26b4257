// Reaches a module's resources through the functions that it exports.
#include "core/resources.h"

#include <dlfcn.h>

namespace {

template <class Function>
Function* Exported(ResourceModule module, const char* name) {
  return module ? reinterpret_cast<Function*>(dlsym(module, name)) : nullptr;
}

}  // namespace

Resource VntFindResource(ResourceModule module, uint32_t id, const char* type, const char* name) {
  const auto find = Exported<decltype(_localFindResource)>(module, "_localFindResource");
  return find ? find(module, id, type, name) : nullptr;
}

const char* VntLoadResource(ResourceModule module, Resource resource) {
  const auto load = Exported<decltype(_localLoadResource)>(module, "_localLoadResource");
  return load ? load(module, resource) : nullptr;
}

size_t VntSizeofResource(ResourceModule module, Resource resource) {
  const auto size = Exported<decltype(_localSizeOfResource)>(module, "_localSizeOfResource");
  return size ? size(module, resource) : 0;
}

namespace host {

std::optional<std::string_view> ReadResource(ResourceModule module, const char* type, uint32_t id) {
  const Resource resource = VntFindResource(module, id, type, nullptr);
  const char* bytes = resource ? VntLoadResource(module, resource) : nullptr;
  if (!bytes) return std::nullopt;
  return std::string_view(bytes, VntSizeofResource(module, resource));
}

std::vector<uint32_t> ResourceIds(ResourceModule module, const char* type) {
  std::vector<uint32_t> ids;
  const auto collect = [](ResourceModule, const char*, uint32_t id, void* list) {
    static_cast<std::vector<uint32_t>*>(list)->push_back(id);
    return true;
  };
  const auto enumerate = Exported<decltype(_enumResourcesInType)>(module, "_enumResourcesInType");
  if (enumerate) enumerate(module, type, collect, &ids);
  return ids;
}

}  // namespace host
