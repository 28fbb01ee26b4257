// Where the special folders are, and the private folder for temporary files.
#include "core/folders.h"

#include <glib.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "core/disk_file.h"
#include "core/error.h"
#include "core/path.h"
#include "core/text.h"
#include "tezra/host/application.h"
#include "tezra/host/shell.h"
#include "tezra/host/utility.h"

namespace fs = std::filesystem;

namespace host {
namespace {

using enum QVSpecialFolder;

// Finds special folders by joining a root, the user's or the application's, with a name from this
// table. SetFolders has to set both roots before they are asked for. SpecialFolder only works out
// the path, ExistingFolder makes or checks the folder on disk, and HandOut turns the result into a
// path name and an error code for the public operations. The temporary folder needs no root and is
// made on first use.
constexpr std::pair<QVSpecialFolder, const char*> kFolderNames[] = {
    {kEBooks, "eBooks"},
    {kPreferences, "Preferences"},
    {kSequences, "Sequences"},
    {kDocuments, "Documents"},
    {kJavaScript, "JavaScripts"},
    {kStamps, "Stamps"},
    {kDictionaries, "Dictionaries"},
    {kPlugIns, "PlugIns"},
    {kSuitePlugIns, "SuitePlugIns"},
    {kHelp, "Help"},
    {kMessages, "Messages"},
    {kResource, "Resource"},
    {kUpdate, "Update"},
};

fs::path s_applicationFolder;
fs::path s_userFolder;

class PrivateFolder {
 public:
  PrivateFolder() {
    // Absolute, so that a later change of the working directory does not mislead the removal at
    // exit. mkdtemp replaces the six X's in place, which is why the name is a string of its own.
    std::string name = fs::absolute(g_get_tmp_dir()) / "tezra-XXXXXX";
    if (!mkdtemp(name.data())) RaiseFileError("make a folder in", g_get_tmp_dir());
    path_ = name;
  }

  ~PrivateFolder() {
    std::error_code ignored;
    // With an error code given, a failed removal is ignored and does not throw out of the
    // destructor.
    if (getpid() == owner_) fs::remove_all(path_, ignored);
  }

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  pid_t owner_ = getpid();  // A forked child that exits must leave the folder alone.
};

fs::path UserDocumentsFolder() {
  const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  // GLib answers null where no documents folder is set up, and the home folder then stands in.
  return documents ? documents : g_get_home_dir();
}

fs::path ExistingFolder(QVSpecialCategory category, QVSpecialFolder folder, bool create) {
  fs::path path = SpecialFolder(category, folder);
  // What is made for the user is closed to others, while the application's folders are as open as
  // the umask allows. A folder that exists keeps its mode.
  const int mode = category == QVSpecialCategory::kUser ? 0700 : 0777;
  if (create && g_mkdir_with_parents(path.c_str(), mode) != 0) RaiseFileError("make", path);
  std::error_code error;
  // When something other than a folder has the name, the check itself succeeds and leaves no
  // error, so ENOTDIR is supplied.
  if (!fs::is_directory(path, error)) RaiseFileError("open", path, error ? error.value() : ENOTDIR);
  return path;
}

// Hands out the path name that `make` answers, in the way of all the operations below.
template <class Make>
QSErrorCode HandOut(QSFileSys* fileSys, QSPathName* path, Make make) {
  // Both results are set before anything can fail, so after an error the path is null and not left
  // over from the caller.
  Deref(fileSys) = DefaultFileSystem();
  Deref(path) = nullptr;
  return ErrorCodeOf([&] {
    *path = make();
    // NewPathNameIn answers null for a name such as "../x"; here that becomes an error like the
    // others.
    Require(*path != nullptr, "That is not the name of a file.");
  });
}

}  // namespace

void SetFolders(const fs::path& applicationFolder, const fs::path& userFolder) {
  // Made absolute against the working directory of this moment, so later changes of it do not move
  // the folders.
  s_applicationFolder = fs::absolute(applicationFolder);
  s_userFolder = fs::absolute(userFolder);
}

const fs::path& ApplicationFolder() {
  Require(!s_applicationFolder.empty(), "The application's folder is not set.");
  return s_applicationFolder;
}

const fs::path& UserFolder() {
  Require(!s_userFolder.empty(), "The user's folder is not set.");
  return s_userFolder;
}

fs::path SpecialFolder(QVSpecialCategory category, QVSpecialFolder folder) {
  const bool ofUser = category == QVSpecialCategory::kUser;
  Require(ofUser || category == QVSpecialCategory::kApplication, "There is no such category.");
  // Both of these come before the table: the temporary folder lies under neither root, and the
  // user's documents are where the desktop keeps them. The "Documents" entry thus serves the
  // application only.
  if (folder == kTemp) return TemporaryFolder();
  if (folder == kDocuments && ofUser) return UserDocumentsFolder();

  const fs::path& root = ofUser ? UserFolder() : ApplicationFolder();
  // With the application's folder at /opt/app, kStamps gives /opt/app/Stamps.
  for (const auto& [known, name] : kFolderNames) {
    if (known == folder) return root / name;
  }
  Require(folder == kRoot, "There is no such special folder.");
  return root;
}

const fs::path& TemporaryFolder() {
  // If making the folder raises, the static stays unset and the next call tries again.
  static const PrivateFolder folder;
  return folder.path();
}

fs::path NewTemporaryPath() {
  static uint64_t count = 0;
  // The first path ends in temp-1. Only the name is made, not a file.
  return TemporaryFolder() / ("temp-" + std::to_string(++count));
}

QSPathName HostUtility_MakeTempPath(QSFileSys) { return NewPathName(NewTemporaryPath()); }

QSErrorCode HostApplication_GetSpecialFolder(QVSpecialCategory category, QVSpecialFolder folder,
                                             bool create, QSFileSys* fileSys, QSPathName* path) {
  return HandOut(fileSys, path,
                 [&] { return NewPathName(ExistingFolder(category, folder, create)); });
}

QSErrorCode HostApplication_GetSpecialFile(QVSpecialCategory category, QVSpecialFolder folder,
                                           const char* name, QSFileSys* fileSys, QSPathName* path) {
  return HandOut(fileSys, path, [&] {
    // The folder must exist already, but the file need not: its name is checked, not its presence.
    return NewPathNameIn(ExistingFolder(category, folder, /*create=*/false), &Deref(name));
  });
}

QSErrorCode HostApplication_GetSpecialFileText(QVSpecialCategory category, QVSpecialFolder folder,
                                               QSConstText name, QSFileSys* fileSys,
                                               QSPathName* path) {
  return HandOut(fileSys, path, [&] {
    return NewPathNameIn(ExistingFolder(category, folder, /*create=*/false), Utf8Of(name));
  });
}

bool HostShell_GetUserDataFile(QVSpecialFolder folder, QSConstText name, QSFileSys* fileSys,
                               QSPathName* path) {
  const QSErrorCode code = HandOut(fileSys, path, [&] {
    // Makes the user's folder if needed, since the caller may be about to write the file for the
    // first time.
    return NewPathNameIn(ExistingFolder(QVSpecialCategory::kUser, folder, /*create=*/true),
                         Utf8Of(name));
  });
  return code == kNoError;
}

}  // namespace host
