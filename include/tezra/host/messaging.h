// HostMessaging: mail; optional.
#pragma once

#include "tezra/host/data.h"
#include "tezra/host/table.h"

#define TEZRA_TABLE HostMessaging
#define TEZRA_OPERATIONS "tezra/host/messaging.def"
#include "tezra/host/table.inc"
