// HostHyperlinks: web links; optional.
#pragma once

#include "tezra/host/table.h"
#include "tezra/host/windows.h"
#include "tezra/types.h"

#define TEZRA_TABLE HostHyperlinks
#define TEZRA_OPERATIONS "tezra/host/hyperlinks.def"
#include "tezra/host/table.inc"
