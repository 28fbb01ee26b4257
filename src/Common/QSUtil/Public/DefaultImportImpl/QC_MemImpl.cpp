// The memory imports of the utility library, over the C library.
#include <cstdlib>
#include <cstring>

#include "Common/QSUtil/Public/Exceptions.h"
#include "Common/QSUtil/Public/MemImports.h"

extern "C" {

void* qc_alloc(size_t size) { return std::malloc(size); }
void* qc_realloc(void* block, size_t size) { return std::realloc(block, size); }
void qc_free(void* block) { std::free(block); }
void* qc_memcpy(void* destination, const void* source, size_t count) {
  return count ? std::memcpy(destination, source, count) : destination;
}
void* qc_memmove(void* destination, const void* source, size_t count) {
  return count ? std::memmove(destination, source, count) : destination;
}
void* qc_memset(void* destination, int value, size_t count) {
  return count ? std::memset(destination, value, count) : destination;
}
int qc_memcmp(const void* left, const void* right, size_t count) {
  return count ? std::memcmp(left, right, count) : 0;
}
size_t qc_strlen(const char* text) { return std::strlen(text); }
char* qc_strcpy(char* destination, const char* source) { return std::strcpy(destination, source); }
int qc_strcmp(const char* left, const char* right) { return std::strcmp(left, right); }
}

namespace QSUtil {

// A request for no bytes still gets a block of its own, so that null always means failure.
void* qc_sure_alloc(size_t size) {
  void* block = qc_alloc(size ? size : 1);
  ensure(block != nullptr, kOutOfMemory, __FILE__, __LINE__);
  return block;
}

void* qc_sure_realloc(void* block, size_t size) {
  if (!block) return qc_sure_alloc(size);
  void* resized = qc_realloc(block, size ? size : 1);
  ensure(resized != nullptr, kOutOfMemory, __FILE__, __LINE__);
  return resized;
}

}  // namespace QSUtil
