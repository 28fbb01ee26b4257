// Allocation through the host, in forms that answer null and forms that raise.
#include "foundation/memory.h"

#include <algorithm>
#include <cstring>

#include "foundation/host_error.h"
#include "tezra/unicode.h"

namespace {

void* Sure(void* block) {
  if (!block) RaiseHostError(kErrorOutOfMemory);
  return block;
}

}  // namespace

void* QScalloc(size_t count, size_t size) {
  uint32_t total = 0;
  if (__builtin_mul_overflow(count, size, &total)) return nullptr;
  void* block = HostUtility_Allocate(total);
  return block ? std::memset(block, 0, total) : nullptr;
}

void* QSSureCalloc(size_t count, size_t size) { return Sure(QScalloc(count, size)); }

void* QSSureMalloc(size_t size) { return Sure(HostUtility_Allocate(size)); }

void* QSSureRealloc(void* block, size_t size) {
  return block ? Sure(HostUtility_Reallocate(block, size)) : QSSureCalloc(1, size);
}

void QSIfNotNullFree(void* block) {
  if (block) HostUtility_Free(block);
}

void miFreeDP(char* block) { HostUtility_Free(block); }

void* miCopyMem(const void* data, size_t size) {
  void* block = HostUtility_Allocate(size);
  return block && size > 0 ? std::memcpy(block, data, size) : block;
}

char* CopyToBlock(std::string_view bytes) {
  auto* block = static_cast<char*>(QSSureMalloc(bytes.size() + kTerminatorSize));
  std::fill_n(std::ranges::copy(bytes, block).out, kTerminatorSize, 0);
  return block;
}

char* miCopyStrImpl(const char* text) {
  return text ? CopyToBlock(TerminatedBytes(text)) : nullptr;
}
