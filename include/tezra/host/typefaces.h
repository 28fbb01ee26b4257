// HostTypefaces: the fonts installed on the system.
#pragma once

#include "tezra/host/table.h"

#define TEZRA_TABLE HostTypefaces
#define TEZRA_OPERATIONS "tezra/host/typefaces.def"
#include "tezra/host/table.inc"
