// HostWritingSystems: choosing an encoding for a text.
#pragma once

#include "tezra/host/encodings.h"
#include "tezra/host/table.h"

inline constexpr uint32_t kWritingSystemsVersion = 0x50000;

#define TEZRA_TABLE HostWritingSystems
#define TEZRA_OPERATIONS "tezra/host/writing_systems.def"
#include "tezra/host/table.inc"
