// Memory from the host's allocator, for blocks that change hands and for containers.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tezra/host/utility.h"
#include "tezra/owned.h"

// Owns a block that is freed with HostUtility_Free.
template <class T>
using HostBlock = Owned<T*, HostUtility_Free>;

// Owns anything whose deleter is only known at run time.
template <class Pointer>
using miAutoPtr = std::unique_ptr<std::remove_pointer_t<Pointer>, void (*)(Pointer)>;

// A zeroed block; null when there is no memory or the total does not fit 32 bits.
void* QScalloc(size_t count, size_t size);

// These raise kErrorOutOfMemory instead of answering null. Resizing null gives a zeroed block.
void* QSSureCalloc(size_t count, size_t size);
void* QSSureMalloc(size_t size);
void* QSSureRealloc(void* block, size_t size);

void QSIfNotNullFree(void* block);
// Contract only: nothing in Tezra calls it.
void miFreeDP(char* block);

// A new block with a copy of the data; null when there is no memory.
// Contract only: nothing in Tezra calls it.
void* miCopyMem(const void* data, size_t size);

// Three zero bytes stop a walk to an aligned zero unit even after an odd count of bytes.
inline constexpr size_t kTerminatorSize = 3;

// A new block with the bytes and a terminator that suits byte and marked strings alike.
char* CopyToBlock(std::string_view bytes);

// The same of a terminated byte or marked string; null gives null.
char* miCopyStrImpl(const char* text);

// A container that uses this must be gone before the plug-in is unloaded, so never make one static.
template <class T>
struct CmiAllocator {
  using value_type = T;

  CmiAllocator() = default;
  template <class Other>
  CmiAllocator(const CmiAllocator<Other>&) {}

  T* allocate(size_t count) { return static_cast<T*>(QSSureMalloc(count * sizeof(T))); }
  void deallocate(T* block, size_t) { QSIfNotNullFree(block); }

  friend bool operator==(CmiAllocator, CmiAllocator) { return true; }
};

template <class Char = char>
using miBasicString = std::basic_string<Char, std::char_traits<Char>, CmiAllocator<Char>>;
template <class T>
using miVector = std::vector<T, CmiAllocator<T>>;
template <class T, class Less = std::less<T>>
using miSet = std::set<T, Less, CmiAllocator<T>>;
