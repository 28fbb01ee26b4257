// HostSuites: the suite layer, through which strings, resources and dialogs are reached.
#pragma once

#include "tezra/host/table.h"

#define TEZRA_TABLE HostSuites
#define TEZRA_OPERATIONS "tezra/host/suites.def"
#include "tezra/host/table.inc"
