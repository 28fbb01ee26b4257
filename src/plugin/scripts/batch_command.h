// The batch command "JavaScript": runs a script on each document of a batch sequence, with an event
// of type "Batch" and name "Exec" whose return code can stop the sequence.
#pragma once

#include "tezra/host/menus.h"

// Registers the command's handler unless the host has one of that name.
QSBool JSInstallJSCommand();

CommandStatus JavaScriptCommandWork(QVCommand command);
void JavaScriptCommandGetProps(QVCommand command, QSCabinet properties);
CommandStatus JavaScriptCommandShowDialog(QVCommand command);
