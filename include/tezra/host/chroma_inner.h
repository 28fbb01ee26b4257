// HostChromaInner: the viewer's colour settings; optional.
#pragma once

#include "tezra/host/table.h"

// Which of the working colour spaces a profile is for.
enum class ProfileKind : int32_t { kGray = 0, kRgb = 1, kCmyk = 2 };

#define TEZRA_TABLE HostChromaInner
#define TEZRA_OPERATIONS "tezra/host/chroma_inner.def"
#include "tezra/host/table.inc"
