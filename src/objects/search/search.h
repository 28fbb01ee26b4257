// The global object `search`.
#pragma once

#include "tezra/script.h"

// Makes nothing when the viewer has no search.
void QTZSearchInit(TZContext context);
