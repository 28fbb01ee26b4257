// What a file chooser takes and refuses, the same with a window and without one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host {

enum class FileChoice { kOpen, kSave };

// Why a chooser does not take that path, such as "no such file"; nothing when it does.
std::optional<std::string> RefusalOf(FileChoice choice, const std::filesystem::path& path);

// Asks before a save replaces an existing file; true to replace it.
bool MayReplace(const std::filesystem::path& path);

}  // namespace host
