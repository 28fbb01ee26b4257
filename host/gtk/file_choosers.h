// The file dialogs as GTK's choosers, when there is a display.
#pragma once

#include "viewer/file_dialogs.h"

namespace host {

std::optional<std::filesystem::path> ChooseFileInWindow(FileChoice choice,
                                                        const QVFileDialogParams& params);

}  // namespace host
