// The scripts of a document's triggers: will close, will and did save, will and did print.
#pragma once

#include "runtime/event.h"
#include "tezra/errors.h"
#include "tezra/types.h"

// Runs the script of the document's trigger under the key, as an event of that kind. Saves and
// prints that the host reports as failed run no script.
void RunDocTriggerScript(PDDoc doc, QSErrorCode error, QSAtom key, EventKind kind);

// A window that is closing saves without its document's triggers.
bool SkipsSaveTriggers(PDDoc doc);

// Registers the handlers of the host's events that run them, but for the did-save one, which
// belongs with what a saved document remembers.
void QTZDocTriggersInit();
