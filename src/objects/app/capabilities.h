// The object `app.capabilities`.
#pragma once

#include "tezra/script.h"

// At every context's start, before its `app` is announced.
void QTZCapabilitiesInit();

// A document's own `app`, which inherits from the global one, holds the same objects, so that
// deleting them answers false there too.
void ShareCapabilities(TZObject ownApp, TZObject shared);
