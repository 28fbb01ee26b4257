// HostUtility: memory, function tables, error texts, files, paths and streams.
#pragma once

#include "tezra/host/files.h"
#include "tezra/host/table.h"

using HFTServer = struct _t_HFTServer*;

// Answers the table of that version, or null.
using HFTServerProc = HFT (*)(HFTServer server, uint32_t version);

struct HFTDescriptor {
  size_t size = sizeof(HFTDescriptor);
  uint32_t selectorCount = 0;
  uint32_t version = 0;
};

// The version of a table that does not tell.
inline constexpr uint32_t kUnknownTableVersion = ~0u;

#define TEZRA_TABLE HostUtility
#define TEZRA_OPERATIONS "tezra/host/utility.def"
#include "tezra/host/table.inc"
