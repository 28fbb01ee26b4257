// HostObjects: PDF objects and the files that hold them.
#pragma once

#include "tezra/host/table.h"

enum class CosType : int32_t {
  kNull = 0,
  kInteger = 1,
  kReal = 2,
  kBoolean = 3,
  kName = 4,
  kString = 5,
  kDict = 6,
  kArray = 7,
  kStream = 8,
};

// For the `indirect` argument of the operations that make objects.
inline constexpr bool kDirect = false;
inline constexpr bool kIndirect = true;

// The forms that a stream object's data takes.
enum class CosStreamForm : int8_t {
  kStored = 1,   // Decrypted, but still encoded by the stream's filters.
  kDecoded = 2,  // With the filters undone.
};

// Gets a dictionary's key (a name object) and value, or an array's element and the null object.
// Answers whether to go on.
using CosObjEnumProc = bool (*)(CosObj keyOrElement, CosObj value, void* data);

// Gets one revision value. Answers whether to go on.
using CosRevisionProc = bool (*)(int32_t value, void* data);

#define TEZRA_TABLE HostObjects
#define TEZRA_OPERATIONS "tezra/host/objects.def"
#include "tezra/host/table.inc"
