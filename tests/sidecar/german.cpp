// The resources of a very small language sidecar.
#include "resources/directory.h"

std::span<const ResourceEntry> LocalResources() {
  static constexpr ResourceEntry kResources[] = {
      {10000, kStringDictionaryType, R"(IDS_LANGUAGE="DEU")"},
      {10001, kStringDictionaryType, R"(IDS_LONG_MAR="März")"},
      {91031292, "PNGI", "picture"},  // The id is the hash of "a.PNG".
  };
  return kResources;
}
