// Reading the resources of a plug-in or of its language sidecar.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "tezra/resources.h"

namespace host {

// The bytes stay valid while the module is loaded.
std::optional<std::string_view> ReadResource(ResourceModule module, const char* type, uint32_t id);

std::vector<uint32_t> ResourceIds(ResourceModule module, const char* type);

}  // namespace host
