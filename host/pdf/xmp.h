// Keeping a document's XMP packet in step with its Info dictionary, as a viewer does as it saves.
#pragma once

#include <map>
#include <string>

#include "tezra/types.h"

namespace host {

// The Info entries that the packet mirrors, by key ("Title"), as UTF-8; missing ones are absent.
using MirroredInfo = std::map<std::string, std::string>;
MirroredInfo MirroredInfoOf(PDDoc doc);

// Before a save: a changed document gets the present moment as its ModDate, and its packet, if it
// has one, each mirrored entry that differs from `saved`.
void PrepareInfoForSaving(PDDoc doc, const MirroredInfo& saved);

}  // namespace host
