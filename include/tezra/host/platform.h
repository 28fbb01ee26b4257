// HostPlatform: the window system.
#pragma once

#include "tezra/host/table.h"

#define TEZRA_TABLE HostPlatform
#define TEZRA_OPERATIONS "tezra/host/platform.def"
#include "tezra/host/table.inc"
