// HostIndexerInner: the jobs of the viewer's indexer; optional.
#pragma once

#include "tezra/host/search.h"
#include "tezra/host/table.h"

#define TEZRA_TABLE HostIndexerInner
#define TEZRA_OPERATIONS "tezra/host/indexer_inner.def"
#include "tezra/host/table.inc"
