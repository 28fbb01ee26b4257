// The global object `util`.
#pragma once

#include "tezra/script.h"

void QTZUtilOInit(TZContext context);
