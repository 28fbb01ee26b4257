// HostApplication: windows, menus, alerts, preferences, notifications and idle procedures.
#pragma once

#include "tezra/host/alert.h"
#include "tezra/host/conversions.h"
#include "tezra/host/encodings.h"
#include "tezra/host/files.h"
#include "tezra/host/grid.h"
#include "tezra/host/kernel.h"
#include "tezra/host/menus.h"
#include "tezra/host/notifications.h"
#include "tezra/host/printing.h"
#include "tezra/host/progress.h"
#include "tezra/host/settings.h"
#include "tezra/host/table.h"
#include "tezra/host/transitions.h"
#include "tezra/host/windows.h"

// The pointer that the viewer shows. The standard ones are numbered.
using QVCursor = struct _t_QVCursor*;
inline constexpr int32_t kBusyCursor = 1112;

#define TEZRA_TABLE HostApplication
#define TEZRA_OPERATIONS "tezra/host/application.def"
#include "tezra/host/table.inc"
