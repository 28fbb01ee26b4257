// The resources of a very small language sidecar.
#include "resources/directory.h"

using namespace std::string_view_literals;

std::span<const ResourceEntry> LocalResources() {
  static constexpr ResourceEntry kResources[] = {
      {10000, kStringDictionaryType, R"(IDS_LANGUAGE="DEU")"},
      {10001, kStringDictionaryType, R"(IDS_LONG_MAR="März")"},
      {91031292, "PNGI", "picture"},  // The id is the hash of "a.PNG".
      // A PNG file of 3 by 2 red pixels.
      {6500, kPictureType,
       "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x03\x00\x00"
       "\x00\x02\x08\x06\x00\x00\x00\x9d\x74\x66\x1a\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63"
       "\xf8\xcf\xc0\xf0\x1f\x86\x19\x90\x39\x00\x9b\x7e\x0b\xf5\x72\xb0\xb9\x3c\x00\x00\x00\x00"
       "\x49\x45\x4e\x44\xae\x42\x60\x82"sv,
       "red"},
  };
  return kResources;
}
