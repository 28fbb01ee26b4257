// Where the application's and the user's folders are.
#include "core/folders.h"

#include "core/error.h"

namespace fs = std::filesystem;

namespace host {
namespace {

fs::path s_applicationFolder;
fs::path s_userFolder;

}  // namespace

void SetFolders(const fs::path& applicationFolder, const fs::path& userFolder) {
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

}  // namespace host
