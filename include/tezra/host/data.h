// HostData: texts, cabinets and dates.
#pragma once

#include "tezra/host/cabinet.h"
#include "tezra/host/dates.h"
#include "tezra/host/encodings.h"
#include "tezra/host/table.h"

// Names the HostData table and its operations file, which table.inc needs defined beforehand.
#define TEZRA_TABLE HostData
#define TEZRA_OPERATIONS "tezra/host/data.def"
#include "tezra/host/table.inc"
