// Asking the user before a script's write replaces a file.
#pragma once

#include "foundation/path_name.h"
#include "tezra/script_errors.h"

// Throws an error of the type given that says the user declined, unless the path names no file
// yet or the user agrees to replace it.
void ConfirmOverwrite(const CQSPathName& path, TZErrorType declined);
