// The table through which the host and other plug-ins use the script machinery.
//
//   const auto* tz = static_cast<const TZHFTTable*>(
//       HostKernel_GetTable(HostKernel_AtomFromString(kTZHFTName), kTZHFTVersion));
//   const TZContext context = tz->TZGetPrivateContext();
#pragma once

#include "tezra/script.h"

inline constexpr char kTZHFTName[] = "TZHFT";
inline constexpr uint32_t kTZHFTVersion = 0x100;
inline constexpr uint32_t kTZHFTSelectorCount = 187;

// Which way data would move between a document and an origin.
enum class TZDataAccessType : int32_t { kIn = 0, kOut = 1, kBoth = 2 };

// A source of scripts for the editor. The first procedure gives one more script and its label
// ("kind:name"), or answers 0; the second takes an edited one back.
using TZNextScriptProc = QSBool (*)(const char** script, const char** label, CosObj* action,
                                    PDDoc doc, void* data);
using TZSetScriptProc = void (*)(const char* script, const char* label, PDDoc doc, QVDoc window);

struct TZHFTTable {
  void (*unused)();  // Selector 0 stays null.

#define SELECTOR(number, Result, Name, Parameters) Result(*Name) Parameters
// These raise kErrorNotImplemented.
#define NOT_IMPLEMENTED(number) void (*TZNotImplemented##number)(int32_t)
#include "tezra/tzhft.def"
#undef SELECTOR
#undef NOT_IMPLEMENTED
};

#define SELECTOR(number, Result, Name, Parameters) \
  static_assert(offsetof(TZHFTTable, Name) == (number) * sizeof(void*))
#define NOT_IMPLEMENTED(number) SELECTOR(number, void, TZNotImplemented##number, ())
#include "tezra/tzhft.def"
#undef SELECTOR
#undef NOT_IMPLEMENTED
static_assert(sizeof(TZHFTTable) == kTZHFTSelectorCount * sizeof(void*));
