// Editing one script: the built-in editor, an external one, and the syntax check that sends the
// user back to the line of an error.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/text.h"
#include "tezra/types.h"

struct _TextDialogDataRec;
// Answers whether the edited text is accepted.
using TextValidateProc = bool (*)(_TextDialogDataRec& record);

struct _TextDialogDataRec {
  CQSText input;
  CQSText output;
  std::u16string message;  // Of the last error.
  int32_t errorLine = -1;  // From 1; -1 for none.
  TextValidateProc validate = nullptr;
};

// True when the built-in editor closed with OK and the validation accepted the text.
bool InternalEditorDisplay(_TextDialogDataRec& record);

// TZEditJavaScript (plugin/scripts/upcalls.h) picks the editor by "JSPrefs"/"ChooseDialog".
