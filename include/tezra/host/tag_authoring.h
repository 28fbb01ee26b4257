// HostTagAuthoring: writing structure tags; required of a host, but nothing calls it.
#pragma once

#include "tezra/host/table.h"

#define TEZRA_TABLE HostTagAuthoring
#define TEZRA_OPERATIONS "tezra/host/tag_authoring.def"
#include "tezra/host/table.inc"
