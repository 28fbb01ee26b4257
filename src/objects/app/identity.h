// The global object `identity`.
#pragma once

#include "tezra/script.h"

void QTZIdentityInit(TZContext context);
