// HostDisplayList: drawing; required of a host, but nothing calls it.
#pragma once

#include "tezra/host/table.h"

#define TEZRA_TABLE HostDisplayList
#define TEZRA_OPERATIONS "tezra/host/display_list.def"
#include "tezra/host/table.inc"
