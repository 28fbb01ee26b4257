// The object `global`, whose variables all scripts share and which can outlast the application.
#pragma once

#include <optional>
#include <string>

#include "tezra/script.h"

// Makes an object of class "Global" the target's property `global`. All share one set of variables.
void QTZGlobalInit(TZContext context, TZObject target);

// Ends the document's subscriptions.
void QTZGlobalPDDocDidClose(PDDoc doc);

// Writes the persistent variables to the user's folder, and ends all variables. It runs no script;
// a variable left out is told on the console. Answers, when the files could not be saved, the
// sentence that says so and why. Does nothing without the private context.
std::optional<std::string> QTZSaveGlobalVariables();
