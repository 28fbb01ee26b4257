// HostContentInspector: reading page content.
#pragma once

#include "tezra/host/table.h"
#include "tezra/host/typefaces.h"

// Names the HostContentInspector table and its operations file for table.inc to read.
#define TEZRA_TABLE HostContentInspector
#define TEZRA_OPERATIONS "tezra/host/content_inspector.def"
#include "tezra/host/table.inc"
