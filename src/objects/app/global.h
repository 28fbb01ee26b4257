// The object `global`, whose variables all scripts share and which can outlast the application.
#pragma once

#include "tezra/script.h"

// Makes an object of class "Global" the target's property `global`. All share one set of variables.
void QTZGlobalInit(TZContext context, TZObject target);

// Ends the document's subscriptions.
void QTZGlobalPDDocDidClose(PDDoc doc);

// Writes the persistent variables to the user's folder, and ends all variables. It runs no script;
// what cannot be saved is told on the console. Does nothing without the private context.
void QTZSaveGlobalVariables();
