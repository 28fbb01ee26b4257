// HostIndexer: the viewer's indexer; optional.
#pragma once

#include "tezra/host/search.h"
#include "tezra/host/table.h"

#define TEZRA_TABLE HostIndexer
#define TEZRA_OPERATIONS "tezra/host/indexer.def"
#include "tezra/host/table.inc"
