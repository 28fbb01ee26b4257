// HostAuxiliary: encodings, trust, permission handlers and the tables that are not public.
#pragma once

#include "tezra/host/encodings.h"
#include "tezra/host/permissions.h"
#include "tezra/host/table.h"
#include "tezra/host/watermarks.h"

#define TEZRA_TABLE HostAuxiliary
#define TEZRA_OPERATIONS "tezra/host/auxiliary.def"
#include "tezra/host/table.inc"
