// The scripts of a document's triggers: will close, will and did save, will and did print.
#pragma once

// Registers the handlers of the host's events that run them.
void QTZDocTriggersInit();
