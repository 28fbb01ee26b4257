// HostNetwork: the network; optional.
#pragma once

#include "tezra/host/table.h"

#define TEZRA_TABLE HostNetwork
#define TEZRA_OPERATIONS "tezra/host/network.def"
#include "tezra/host/table.inc"
