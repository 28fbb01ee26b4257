// Describing, listing, making and removing the items of folders.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "core/disk_file.h"
#include "core/error.h"
#include "core/path.h"
#include "tezra/host/utility.h"

namespace fs = std::filesystem;

// Examines, makes, removes and lists items on the local disk, reached through PathOf. Operations
// that answer an error code work inside ErrorCodeOf, where a failed system call raises. A listing
// is a snapshot: HostUtility_FirstFolderItem reads and sorts the whole folder,
// HostUtility_NextFolderItem steps through that copy and HostUtility_EndFolderItems frees it, so
// later changes on disk do not show in it.
struct _t_QSFolderIterator {
  std::vector<fs::path> items;
  size_t next = 0;
};

namespace host {
namespace {

constexpr char kTypeAndCreatorAttribute[] = "user.tezra.type-and-creator";

QSFileSysItemType TypeOf(const fs::file_status& status) {
  if (fs::is_directory(status)) return QSFileSysItemType::kFolder;
  return fs::is_regular_file(status) ? QSFileSysItemType::kFile : QSFileSysItemType::kOther;
}

}  // namespace

QSErrorCode HostUtility_GetItemProperties(QSFileSys, QSPathName path,
                                          QSFileSysItemProps* properties) {
  Deref(properties) = {};
  return ErrorCodeOf([&] {
    std::error_code error;
    const fs::file_status status = fs::status(PathOf(path), error);
    // A missing item has a known status, so it is an answer, with `exists` left false, and not an
    // error. Links are followed, so one that leads nowhere counts as missing.
    if (!fs::status_known(status)) RaiseFileError("examine", PathOf(path), error.value());
    if (fs::exists(status)) *properties = {.exists = true, .type = TypeOf(status)};
  });
}

QSErrorCode HostUtility_CreateFolder(QSFileSys, QSPathName path, bool withParents) {
  return ErrorCodeOf([&] {
    const fs::path& folder = PathOf(path);
    std::error_code error;
    if (withParents) fs::create_directories(folder.parent_path(), error);
    if (error) RaiseFileError("make", folder, error.value());
    // Unlike create_directories, mkdir fails when the folder is already there, so success means
    // that this call made it. The umask narrows the mode.
    if (mkdir(folder.c_str(), 0777) != 0) RaiseFileError("make", folder);
  });
}

QSErrorCode HostUtility_RemoveFile(QSFileSys, QSPathName path) {
  return ErrorCodeOf([&] {
    if (unlink(PathOf(path).c_str()) != 0) RaiseFileError("remove", PathOf(path));
  });
}

QSErrorCode HostUtility_RemoveFolder(QSFileSys, QSPathName path) {
  return ErrorCodeOf([&] {
    // Fails for a folder that still holds anything.
    if (rmdir(PathOf(path).c_str()) != 0) RaiseFileError("remove", PathOf(path));
  });
}

QSErrorCode HostUtility_SetTypeAndCreator(QSFileSys, QSPathName path, uint32_t type,
                                          uint32_t creator) {
  return ErrorCodeOf([&] {
    const uint32_t codes[] = {type, creator};
    if (setxattr(PathOf(path).c_str(), kTypeAndCreatorAttribute, codes, sizeof codes, 0) != 0) {
      RaiseFileError("set the type of", PathOf(path));
    }
  });
}

void HostUtility_GetTypeAndCreator(QSFileSys, QSPathName path, uint32_t* type, uint32_t* creator) {
  // Without the attribute the call below fails and both codes stay 0.
  uint32_t codes[2] = {};
  getxattr(PathOf(path).c_str(), kTypeAndCreatorAttribute, codes, sizeof codes);
  Deref(type) = codes[0];
  Deref(creator) = codes[1];
}

QSFolderIterator HostUtility_FirstFolderItem(QSFileSys, QSPathName folder, QSPathName* item) {
  Deref(item) = nullptr;
  std::error_code unreadable;
  // A folder that cannot be opened gives an end iterator, and so the same null answer as an empty
  // one.
  std::vector<fs::path> items(fs::directory_iterator(PathOf(folder), unreadable), {});
  if (items.empty()) return nullptr;
  std::ranges::sort(items);
  *item = NewPathName(items.front());
  // Item 0 is handed out already, so the next is 1.
  return new _t_QSFolderIterator{std::move(items), 1};
}

bool HostUtility_NextFolderItem(QSFileSys, QSFolderIterator iterator, QSPathName* item) {
  auto& [items, next] = Deref(iterator);
  Deref(item) = nullptr;
  if (next == items.size()) return false;
  *item = NewPathName(items[next++]);
  return true;
}

void HostUtility_EndFolderItems(QSFileSys, QSFolderIterator iterator) { delete iterator; }

}  // namespace host
