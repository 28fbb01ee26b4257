// Finds a resource by the hash and the ending of its name.
#include "foundation/unix/named_resources.h"

#include <glib.h>

#include <cstring>
#include <optional>

#include "foundation/memory.h"
#include "foundation/unix/language.h"
#include "tezra/resources.h"

namespace {

constexpr struct {
  std::string_view ending;
  const char* type;
} kTypes[] = {{".png", kPictureType}, {".bundle", "BNDL"}};

std::optional<std::string_view> FindByName(const char* name) {
  const size_t length = name ? std::strlen(name) : 0;
  for (const auto& [ending, type] : kTypes) {
    if (length < ending.size()) continue;
    if (g_ascii_strcasecmp(name + length - ending.size(), ending.data()) != 0) continue;

    GString whole = {const_cast<char*>(name), length};
    const ResourceModule module = mdGetLocaleDependentResourceHandle();
    if (const Resource resource = VntFindResource(module, g_string_hash(&whole), type, nullptr)) {
      return std::string_view(VntLoadResource(module, resource),
                              VntSizeofResource(module, resource));
    }
  }
  return std::nullopt;
}

}  // namespace

char* mdGetDataFromName(const char* name, size_t* size) {
  const auto bytes = FindByName(name);
  if (size) *size = bytes ? bytes->size() : 0;
  return bytes ? CopyToBlock(*bytes) : nullptr;
}

QSStm mdGetIconDataFromName(const char* name) {
  const auto bytes = FindByName(name);
  return bytes ? HostUtility_OpenMemoryStream(bytes->data(), bytes->size()) : nullptr;
}
