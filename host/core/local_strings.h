// The localised strings of plug-ins.
#pragma once

#include <string>
#include <string_view>

#include "tezra/resources.h"

namespace host {

// The text added for the key, else that in the module's dictionaries, else null.
const std::u16string* FindLocalString(ResourceModule module, std::string_view key);

// Forgets the texts that plug-ins added, which go with the plug-ins when they are unloaded.
void ForgetAddedLocalStrings();

}  // namespace host
