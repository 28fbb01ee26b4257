// The object `app.capabilities`.
#pragma once

// At every context's start, before its `app` is announced.
void QTZCapabilitiesInit();
