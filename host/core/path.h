// File systems and path names, as the host's own code uses them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "tezra/types.h"

namespace host {

// Both file systems are the local one, so a path name means the same in either.
QSFileSys DefaultFileSystem();
QSFileSys OrDefault(QSFileSys fileSys);

// A new path name, which the caller releases with HostUtility_ReleasePath. It is made absolute and
// rid of "." and "..". Null for a path that is empty or holds a zero byte.
QSPathName NewPathName(const std::filesystem::path& path);

// The same for one item in a folder; null for a name that would lead anywhere else.
QSPathName NewPathNameIn(const std::filesystem::path& folder, std::string_view name);

// Raises for null.
const std::filesystem::path& PathOf(QSPathName path);

// "file://" and the percent-encoded absolute path.
std::string FileUrl(const std::filesystem::path& path);

}  // namespace host
