// The pointer array with a 16-bit count.
#include "foundation/array.h"

#include <algorithm>
#include <vector>

#include "foundation/host_error.h"
#include "tezra/unicode.h"

struct Array {
  ArrayPositionProc position;
  std::vector<void*> items;
};

namespace {

template <class T>
int Ascending(const T& a, const T& b) {
  return (a < b) - (b < a);
}

}  // namespace

Array* ArrayNew(ArrayPositionProc position) { return new Array{position, {}}; }

void ArrayDelete(Array* array) { delete array; }

int16_t ArrayGetCount(const Array* array) { return static_cast<int16_t>(array->items.size()); }

void* ArrayGetItem(const Array* array, int16_t index) { return array->items[index]; }

int16_t ArrayGetItemIndex(const Array* array, const void* item) {
  const auto found = std::ranges::find(array->items, item);
  return static_cast<int16_t>(found == array->items.end() ? -1 : found - array->items.begin());
}

int16_t ArrayAddItem(Array* array, void* item) {
  const int16_t count = ArrayGetCount(array);
  if (count == kMaxArrayItems) RaiseHostError(kErrorOutOfMemory);
  const int16_t index =
      array->position ? std::clamp<int16_t>(array->position(array, item), 0, count) : count;
  array->items.insert(array->items.begin() + index, item);
  return index;
}

void ArrayDeleteItem(Array* array, int16_t index) {
  array->items.erase(array->items.begin() + index);
}

void ArraySort(Array* array, ArrayCompareProc compare, void* clientData) {
  std::ranges::sort(array->items,
                    [&](const void* a, const void* b) { return compare(clientData, b, a) == -1; });
}

int ArrayCompareStrings(void*, const void* a, const void* b) {
  return Ascending(TerminatedBytes(static_cast<const char*>(a)),
                   TerminatedBytes(static_cast<const char*>(b)));
}

int ArrayCompareUnsignedLongs(void*, const void* a, const void* b) {
  return Ascending(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(a)),
                   static_cast<uint32_t>(reinterpret_cast<uintptr_t>(b)));
}
