// A lock on a folder that other processes of this program respect, for reading and replacing the
// files in it that they share.
#pragma once

#include "foundation/path_name.h"

class [[nodiscard]] FolderLock {
 public:
  // Waits for the folder to be free. A folder that cannot be opened is not locked.
  explicit FolderLock(const CQSPathName& folder);
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

 private:
  int descriptor_ = -1;
};
