// HostLookupInner: searches whose every hit the caller receives; optional.
#pragma once

#include "tezra/host/search.h"
#include "tezra/host/table.h"

#define TEZRA_TABLE HostLookupInner
#define TEZRA_OPERATIONS "tezra/host/lookup_inner.def"
#include "tezra/host/table.inc"
