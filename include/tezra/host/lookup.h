// HostLookup: the viewer's full-text search; optional.
#pragma once

#include "tezra/host/search.h"
#include "tezra/host/table.h"

#define TEZRA_TABLE HostLookup
#define TEZRA_OPERATIONS "tezra/host/lookup.def"
#include "tezra/host/table.inc"
