// The records of cabinets: the host's stores of typed values under string keys.
#pragma once

#include <variant>

#include "tezra/types.h"

enum class CabinetValueType : int32_t {
  kAbsent = -1,
  kBool = 0,
  kInteger = 1,
  kAtom = 2,
  kDouble = 3,
  kString = 4,
  kText = 5,
  kPointer = 7,
  kCabinet = 8,
  kNull = 9,
  kUnsigned = 10,
};

// How a target cabinet is changed by the entries of a source.
enum class CabinetMerge : int32_t {
  kAddMissing = 1,    // It gains the keys that it lacks.
  kReplace = 4,       // It gains them all, in place of its own.
  kRefresh = 5,       // The keys that it has are replaced; an empty target gains them all.
  kDropMistyped = 6,  // It loses the keys whose values have another type in the source.
};

// One row of a static list to make a cabinet from. A string, in UTF-8, becomes a text.
struct QSCabinetEntry {
  const char* key;
  std::variant<bool, int32_t, QSAtom, const char*> value;
};

// Answers whether to go on.
using QSCabinetEnumProc = bool (*)(QSCabinet cabinet, const char* key, CabinetValueType type,
                                   void* clientData);
