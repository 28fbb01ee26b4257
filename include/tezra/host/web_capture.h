// HostWebCapture: web addresses and pages; optional.
#pragma once

#include "tezra/host/table.h"

#define TEZRA_TABLE HostWebCapture
#define TEZRA_OPERATIONS "tezra/host/web_capture.def"
#include "tezra/host/table.inc"
