// HostObjects: PDF objects and the files that hold them.
#pragma once

#include "tezra/host/table.h"

#define TEZRA_TABLE HostObjects
#define TEZRA_OPERATIONS "tezra/host/objects.def"
#include "tezra/host/table.inc"
