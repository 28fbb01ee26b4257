// The folders of the application and of the user.
#pragma once

#include <filesystem>

namespace host {

// Called once at start-up. Neither folder needs to exist yet.
void SetFolders(const std::filesystem::path& applicationFolder,
                const std::filesystem::path& userFolder);

// Both are absolute, and raise before SetFolders.
const std::filesystem::path& ApplicationFolder();
const std::filesystem::path& UserFolder();

}  // namespace host
