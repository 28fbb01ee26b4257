// The global object `catalog`.
#pragma once

#include "tezra/script.h"

// Makes nothing when the viewer has no indexer.
void QTZCatalogInit(TZContext context);
