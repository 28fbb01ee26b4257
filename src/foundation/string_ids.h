// The ids of the localised strings, whose English texts are in resources/strings.txt.
#pragma once

#include <cstdint>

enum StrIDS : int16_t {
#define STRING_ID(key) key,
#include "foundation/string_ids.def"
#undef STRING_ID
};
