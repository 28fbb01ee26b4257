// HostHyperlinks: web links; optional.
#pragma once

#include <cstddef>

#include "tezra/host/progress.h"
#include "tezra/host/table.h"
#include "tezra/types.h"

// Where a URL is to be shown.
struct QVUrlTarget {
  size_t size = sizeof(QVUrlTarget);
  const char* frame = nullptr;
};

#define TEZRA_TABLE HostHyperlinks
#define TEZRA_OPERATIONS "tezra/host/hyperlinks.def"
#include "tezra/host/table.inc"
