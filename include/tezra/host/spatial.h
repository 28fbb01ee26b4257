// HostSpatial: the 3D runtime; optional.
#pragma once

#include "tezra/host/table.h"

#define TEZRA_TABLE HostSpatial
#define TEZRA_OPERATIONS "tezra/host/spatial.def"
#include "tezra/host/table.inc"
