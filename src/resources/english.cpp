// The plug-in's own resources. The build turns each NAME.txt of this folder into embedded::NAME.
#include "embedded_resources.h"
#include "resources/directory.h"

std::span<const ResourceEntry> LocalResources() {
  static constexpr ResourceEntry kResources[] = {
      {10001, kStringDictionaryType, embedded::strings},
  };
  return kResources;
}
