// HostMedia: sounds; optional.
#pragma once

#include "tezra/host/table.h"

#define TEZRA_TABLE HostMedia
#define TEZRA_OPERATIONS "tezra/host/media.def"
#include "tezra/host/table.inc"
