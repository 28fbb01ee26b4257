// The global object `console`.
#pragma once

#include "tezra/script.h"

void QTZConsoleInit(TZContext context);
