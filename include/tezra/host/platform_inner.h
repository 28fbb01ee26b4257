// HostPlatformInner: native windows and printers.
#pragma once

#include "tezra/host/printing.h"
#include "tezra/host/table.h"
#include "tezra/types.h"

using GtkWidget = struct _GtkWidget;

#define TEZRA_TABLE HostPlatformInner
#define TEZRA_OPERATIONS "tezra/host/platform_inner.def"
#include "tezra/host/table.inc"
