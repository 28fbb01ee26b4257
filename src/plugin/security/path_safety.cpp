// Which folders, characters and names a script's path must keep clear of.
#include "plugin/security/path_safety.h"

#include <filesystem>

#include "foundation/ascii.h"
#include "foundation/atoms.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRefusedCharacters = ";`$\t<>|[]{}*?&\"";
constexpr std::string_view kRefusedFolders[] = {
    "/bin/",  "/boot/", "/dev/",     "/etc/",     "/initrd/",   "/lib/",
    "/proc/", "/sbin/", "/usr/bin/", "/usr/lib/", "/usr/sbin/",
};
constexpr size_t kMaxExtensionLength = 128;
// A platform form that with its terminator fills 1,024 bytes is refused.
constexpr size_t kMaxPathLength = 1022;
constexpr int kMaxLinks = 40;

bool IsLocal(QSFileSys fileSys) {
  return !fileSys || fileSys == HostUtility_GetDefaultFileSystem() ||
         fileSys == HostUtility_GetAlternateFileSystem();
}

// Empty when the host cannot spell the path.
std::string PlatformSpelling(QSFileSys fileSys, QSPathName path) {
  QSPlatformPath platformPath = nullptr;
  if (HostUtility_GetPlatformPath(fileSys, path, Cstring_K, &platformPath) != kNoError) return {};
  const OnExit release([&] { HostUtility_ReleasePlatformPath(fileSys, platformPath); });
  const char* spelling = HostUtility_PlatformPathCString(platformPath);
  return spelling ? spelling : "";
}

bool HasExtension(const fs::path& path, const char* wanted) {
  const std::string dotted = path.extension();
  if (dotted.size() < 2) return false;
  const std::string_view extension = std::string_view(dotted).substr(1);
  return !wanted ||
         (extension.size() <= kMaxExtensionLength && EqualsIgnoringCase(extension, wanted));
}

bool IsInRefusedFolder(const fs::path& path) {
  return std::ranges::any_of(kRefusedFolders, [&](std::string_view folder) {
    return EqualsIgnoringCase(path.native().substr(0, folder.size()), folder);
  });
}

// Follows links one by one, since a write also goes through a link whose target does not exist yet.
bool LeadsIntoRefusedFolder(fs::path path) {
  for (int links = 0; links < kMaxLinks; ++links) {
    if (IsInRefusedFolder(path) || IsInRefusedFolder(path.lexically_normal())) return true;
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(path.parent_path(), error);
    // Nothing can be opened in such a folder either, and that failure names the cause.
    if (error) return false;
    path = folder / path.filename();
    if (IsInRefusedFolder(path)) return true;
    const fs::path target = fs::read_symlink(path, error);
    if (error) return false;
    path = folder / target;
  }
  return true;
}

}  // namespace

QSBool TZIsPathNameSafe(QSFileSys fileSys, QSPathName path, const char* extension) {
  if (!IsLocal(fileSys)) return true;
  const std::string spelling = PlatformSpelling(fileSys, path);
  return spelling.size() <= kMaxPathLength &&
         spelling.find_first_of(kRefusedCharacters) == std::string::npos &&
         HasExtension(spelling, extension) && !LeadsIntoRefusedFolder(spelling);
}
