// The folders of the application and of the user, and the one for temporary files.
#pragma once

#include <filesystem>

#include "tezra/host/files.h"

namespace host {

// Called once at start-up. Neither folder needs to exist yet.
void SetFolders(const std::filesystem::path& applicationFolder,
                const std::filesystem::path& userFolder);

// Both are absolute, and raise before SetFolders.
const std::filesystem::path& ApplicationFolder();
const std::filesystem::path& UserFolder();

// Where a special folder is, whether or not it exists.
std::filesystem::path SpecialFolder(QVSpecialCategory category, QVSpecialFolder folder);

// A folder that only the user can enter, made on first need and removed with all in it at exit.
const std::filesystem::path& TemporaryFolder();

// A path in that folder that has not been given out before.
std::filesystem::path NewTemporaryPath();

}  // namespace host
