// The exported functions through which the host reads this module's resources.
#include "resources/directory.h"

#include <strings.h>

namespace {

// Searches the table that LocalResources returns, one entry after another. A resource handle is
// the address of its table entry, so it needs no release, and a null handle gives null data and
// size 0. In a lookup, a null type or name matches anything.
bool Matches(const char* wanted, const char* text) {
  return !wanted || strcasecmp(wanted, text) == 0;
}

}  // namespace

Resource _localFindResource(ResourceModule, uint32_t id, const char* type, const char* name) {
  for (const ResourceEntry& entry : LocalResources()) {
    if (entry.id == id && Matches(type, entry.type) && Matches(name, entry.name)) return &entry;
  }
  return nullptr;
}

const char* _localLoadResource(ResourceModule, Resource resource) {
  return resource ? resource->data.data() : nullptr;
}

size_t _localSizeOfResource(ResourceModule, Resource resource) {
  return resource ? resource->data.size() : 0;
}

void _enumResourcesInType(ResourceModule module, const char* type, ResourceEnumProc visit,
                          void* clientData) {
  for (const ResourceEntry& entry : LocalResources()) {
    // The visitor ends the walk by answering false.
    if (std::string_view(entry.type) == type && !visit(module, type, entry.id, clientData)) return;
  }
}
