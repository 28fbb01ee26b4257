// HostContentBuilder: building page content and the fonts in it.
#pragma once

#include "tezra/host/table.h"

#define TEZRA_TABLE HostContentBuilder
#define TEZRA_OPERATIONS "tezra/host/content_builder.def"
#include "tezra/host/table.inc"
