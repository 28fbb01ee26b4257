// `jstests`, which runs folders of test scripts. Nothing installs it unless a test build asks.
#pragma once

#include "runtime/context.h"
#include "tezra/types.h"

// Makes `jstests` a property of the context's global object.
QSBool QTZTestsInit(TZContext context);

// Whether `jstests.canPrintTest` is true: the last script of a batch is running or has run.
void SetCanPrint(QSBool canPrint);
