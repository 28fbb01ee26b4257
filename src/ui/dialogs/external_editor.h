// The user's external editor, run on one script.
#pragma once

#include "ui/dialogs/script_editor.h"

// Edits the record's input until the text comes back unchanged or the validation accepts it; again
// at the line of each error that the user asks to mend. True when the output is accepted.
bool RunExternalEditor(_TextDialogDataRec& record);
