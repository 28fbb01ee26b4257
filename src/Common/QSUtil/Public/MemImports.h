// The only ways in which the utility library gets, returns and copies memory.
#pragma once

#include <cstddef>

extern "C" {
void* qc_alloc(size_t size);
void* qc_realloc(void* block, size_t size);
void qc_free(void* block);
void* qc_memcpy(void* destination, const void* source, size_t count);
void* qc_memmove(void* destination, const void* source, size_t count);
void* qc_memset(void* destination, int value, size_t count);
int qc_memcmp(const void* left, const void* right, size_t count);
size_t qc_strlen(const char* text);
char* qc_strcpy(char* destination, const char* source);
int qc_strcmp(const char* left, const char* right);
}

namespace QSUtil {

// These throw SimpleException kOutOfMemory instead of answering null. A null block is allocated.
void* qc_sure_alloc(size_t size);
void* qc_sure_realloc(void* block, size_t size);

}  // namespace QSUtil
