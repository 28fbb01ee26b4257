// What a file chooser takes and refuses, the same with a window and without one.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "tezra/host/files.h"

namespace host {

enum class FileChoice { kOpen, kSave };

// Why a chooser does not take that path, such as "no such file"; nothing when it does.
std::optional<std::string> RefusalOf(FileChoice choice, const std::filesystem::path& path);

// Asks before a save replaces an existing file; true to replace it.
bool MayReplace(const std::filesystem::path& path);

// A window that asks for the path, under a display: it refuses what RefusalOf refuses and asks
// MayReplace itself. Null when the person cancels. Without one, the queued answers are taken.
using FileChooser = std::function<std::optional<std::filesystem::path>(
    FileChoice choice, const QVFileDialogParams& params)>;
void SetFileChooser(FileChooser chooser);

}  // namespace host
