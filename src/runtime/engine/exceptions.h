// The engine's part in making error objects.
#pragma once

#include <string_view>

#include "tezra/script.h"

namespace engine {

// Sets the value to a new Error, with the current stack, without running script.
void SetToNewError(TZVal value, std::string_view message);

// Makes the engine's own exception pending, which needs no memory.
void ThrowOutOfMemory();

}  // namespace engine
