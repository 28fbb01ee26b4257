// The list of untyped pointers that C-style interfaces return. It never owns its items.
#pragma once

#include <cstdint>

struct Array;

inline constexpr int16_t kMaxArrayItems = 32759;

// The index at which a new item goes.
using ArrayPositionProc = int16_t (*)(const Array* array, void* item);

// Answers -1 exactly when `a` must come after `b`.
using ArrayCompareProc = int (*)(void* clientData, const void* a, const void* b);

// Without a procedure, new items go to the end.
Array* ArrayNew(ArrayPositionProc position = nullptr);
void ArrayDelete(Array* array);

int16_t ArrayGetCount(const Array* array);
// The index must be below the count, here and in ArrayDeleteItem.
void* ArrayGetItem(const Array* array, int16_t index);
// The first index of the item, or -1.
int16_t ArrayGetItemIndex(const Array* array, const void* item);

// Answers the item's index. Raises kErrorOutOfMemory when the array is full.
int16_t ArrayAddItem(Array* array, void* item);
void ArrayDeleteItem(Array* array, int16_t index);

void ArraySort(Array* array, ArrayCompareProc compare, void* clientData);

// Ascending orders: of terminated strings, and of 32-bit numbers stored in place of pointers.
int ArrayCompareStrings(void* clientData, const void* a, const void* b);
int ArrayCompareUnsignedLongs(void* clientData, const void* a, const void* b);
