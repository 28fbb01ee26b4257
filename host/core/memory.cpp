// The allocator that host and plug-ins share.
#include "core/memory.h"

#include <algorithm>
#include <cstdlib>

#include "core/error.h"
#include "tezra/host/utility.h"
#include "tezra/unicode.h"

namespace host {

// A size of 0 still gives a block, so that null always means failure.
void* HostUtility_Allocate(size_t size) { return std::malloc(std::max<size_t>(size, 1)); }

void* HostUtility_Reallocate(void* block, size_t size) {
  return std::realloc(block, std::max<size_t>(size, 1));
}

void HostUtility_Free(void* block) { std::free(block); }

char* CopyToBlock(std::string_view bytes) {
  auto* block = static_cast<char*>(HostUtility_Allocate(bytes.size() + kTerminatorSize));
  if (!block) Raise(kErrorNoMemory);
  std::fill_n(std::ranges::copy(bytes, block).out, kTerminatorSize, 0);
  return block;
}

void CopyToBuffer(std::string_view text, char* buffer, size_t size) {
  if (buffer && size > 0) *std::ranges::copy(CutUtf8(text, size - 1), buffer).out = 0;
}

}  // namespace host
