// Editing one script: what the editors are given and give back.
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

// TZEditJavaScript (plugin/scripts/upcalls.h) picks the editor by "JSPrefs"/"ChooseDialog".
