// HostChroma: colour profiles, the conversion of pages between colour spaces, and output intents;
// optional.
#pragma once

#include "tezra/host/printing.h"
#include "tezra/host/table.h"

#define TEZRA_TABLE HostChroma
#define TEZRA_OPERATIONS "tezra/host/chroma.def"
#include "tezra/host/table.inc"
