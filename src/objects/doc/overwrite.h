// Asking the user before a script's write replaces a file.
#pragma once

#include "foundation/path_name.h"

// Throws a GeneralError that says the user declined, unless the path names no file yet or the user
// agrees to replace it.
void ConfirmOverwrite(const CQSPathName& path);
