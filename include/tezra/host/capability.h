// HostCapability: what this edition of the viewer can do; optional.
#pragma once

#include "tezra/host/table.h"

#define TEZRA_TABLE HostCapability
#define TEZRA_OPERATIONS "tezra/host/capability.def"
#include "tezra/host/table.inc"
