// HostShell: the viewer's inner services: stored preferences, localised texts, window state.
#pragma once

#include "tezra/host/dialogs.h"
#include "tezra/host/files.h"
#include "tezra/host/kernel.h"
#include "tezra/host/menus.h"
#include "tezra/host/notifications.h"
#include "tezra/host/permissions.h"
#include "tezra/host/printing.h"
#include "tezra/host/settings.h"
#include "tezra/host/table.h"
#include "tezra/host/views.h"
#include "tezra/host/windows.h"
#include "tezra/resources.h"

// Is given each family that the script editor may take.
using QVFontNameProc = void (*)(QSConstText name, void* clientData);

#define TEZRA_TABLE HostShell
#define TEZRA_OPERATIONS "tezra/host/shell.def"
#include "tezra/host/table.inc"
