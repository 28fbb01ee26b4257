// Handing bytes to a plug-in.
#pragma once

#include <string_view>

namespace host {

// Every string that the host hands out ends in this many zero bytes, so that a walk to an aligned
// zero unit stops inside the block even when the bytes start FE FF and their count is odd.
inline constexpr size_t kTerminatorSize = 3;

// A terminated copy in a block that the caller frees with HostUtility_Free. Raises without memory.
char* CopyToBlock(std::string_view bytes);

// Copies what fits of UTF-8 text, with a terminator and without splitting a character. A null
// buffer or a size of 0 writes nothing.
void CopyToBuffer(std::string_view text, char* buffer, size_t size);

}  // namespace host
