// HostTagBrowsing: reading structure tags; required of a host, but nothing calls it.
#pragma once

#include "tezra/host/table.h"

#define TEZRA_TABLE HostTagBrowsing
#define TEZRA_OPERATIONS "tezra/host/tag_browsing.def"
#include "tezra/host/table.inc"
