// The open files that the host hands to plug-ins.
#pragma once

#include <filesystem>

#include "core/disk_file.h"
#include "tezra/host/files.h"

namespace host {

// Opens a regular file, or raises. The caller closes it with HostUtility_CloseFile.
QSFile OpenFile(QSFileSys fileSys, const std::filesystem::path& path, QSFileMode mode);

// Makes a handle stand for another file, opened for reading. Its streams keep the old one.
void ReopenFile(QSFile file, QSFileSys fileSys, const std::filesystem::path& path);

// Raises for null.
DiskFile& DiskFileOf(QSFile file);

}  // namespace host
