// The maps from a font's codes to the text they show, which readers extract and search text by.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace host {

// A ToUnicode CMap of codes of one or two bytes, each mapped to the character it shows.
std::string ToUnicodeCMap(int codeBytes, const std::map<uint32_t, char32_t>& characters);

}  // namespace host
