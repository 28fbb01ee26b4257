// The built-in editor of one script.
#pragma once

#include "ui/dialogs/script_editor.h"

// True when the built-in editor closed with OK and the validation accepted the text.
bool InternalEditorDisplay(_TextDialogDataRec& record);
