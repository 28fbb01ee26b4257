// HostXmp: XMP metadata; optional.
#pragma once

#include "tezra/host/documents.h"
#include "tezra/host/table.h"

#define TEZRA_TABLE HostXmp
#define TEZRA_OPERATIONS "tezra/host/xmp.def"
#include "tezra/host/table.inc"
