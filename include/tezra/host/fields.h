// HostFields: form fields; optional.
#pragma once

#include "tezra/host/table.h"

#define TEZRA_TABLE HostFields
#define TEZRA_OPERATIONS "tezra/host/fields.def"
#include "tezra/host/table.inc"
