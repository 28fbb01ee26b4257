// HostSealingInner: signatures; optional.
#pragma once

#include "tezra/host/table.h"

#define TEZRA_TABLE HostSealingInner
#define TEZRA_OPERATIONS "tezra/host/sealing_inner.def"
#include "tezra/host/table.inc"
