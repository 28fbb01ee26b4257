// Locks a folder with flock(2) on the folder itself, so that no lock file is left behind.
#include "foundation/unix/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

FolderLock::FolderLock(const CQSPathName& folder) {
  if (!folder.isLocalPath()) return;
  descriptor_ = open(folder.diPath().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor_ < 0) return;
  while (flock(descriptor_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

FolderLock::~FolderLock() {
  if (descriptor_ >= 0) close(descriptor_);
}
