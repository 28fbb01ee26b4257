// The localised strings of plug-ins.
#pragma once

#include <string>
#include <string_view>

#include "tezra/resources.h"

namespace host {

// The text added for the key, else that in the module's dictionaries, else null.
const std::u16string* FindLocalString(ResourceModule module, std::string_view key);

}  // namespace host
