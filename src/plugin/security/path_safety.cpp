// Which folders, characters and names a script's path must keep clear of.
#include "plugin/security/path_safety.h"

#include <filesystem>
#include <optional>
#include <string_view>

#include "foundation/ascii.h"
#include "foundation/atoms.h"
#include "foundation/local_strings.h"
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

// The refused folder that the path is in, if any.
std::optional<std::string_view> RefusedFolderOf(const fs::path& path) {
  for (std::string_view folder : kRefusedFolders) {
    if (EqualsIgnoringCase(path.native().substr(0, folder.size()), folder)) return folder;
  }
  return {};
}

// Follows links one by one, since a write also goes through a link whose target does not exist yet.
// Answers the refused folder that it leads into; "/" where the links do not end.
std::optional<std::string_view> RefusedFolderReached(fs::path path) {
  for (int links = 0; links < kMaxLinks; ++links) {
    if (const auto folder = RefusedFolderOf(path)) return folder;
    if (const auto folder = RefusedFolderOf(path.lexically_normal())) return folder;
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(path.parent_path(), error);
    // Nothing can be opened in such a folder either, and that failure names the cause.
    if (error) return {};
    path = folder / path.filename();
    if (const auto refused = RefusedFolderOf(path)) return refused;
    const fs::path target = fs::read_symlink(path, error);
    if (error) return {};
    path = folder / target;
  }
  return "/";
}

}  // namespace

std::string WhyPathIsRefused(QSFileSys fileSys, QSPathName path, const char* extension) {
  if (!IsLocal(fileSys)) return {};
  const std::string spelling = PlatformSpelling(fileSys, path);
  if (spelling.size() > kMaxPathLength) {
    return LocalText(IDS_PATH_TOO_LONG, {{"%sLIMIT%", std::to_string(kMaxPathLength)}});
  }
  if (const size_t at = spelling.find_first_of(kRefusedCharacters); at != std::string::npos) {
    const std::string shown = spelling[at] == '\t' ? "tab" : "\"" + spelling.substr(at, 1) + "\"";
    return LocalText(IDS_PATH_SHELL_CHARACTER, {{"%sCHARACTER%", shown}});
  }
  if (!HasExtension(spelling, extension)) {
    if (!extension) return LocalText(IDS_PATH_NO_EXTENSION);
    return LocalText(IDS_PATH_EXTENSION, {{"%sEXTENSION%", extension}});
  }
  if (const auto folder = RefusedFolderReached(spelling)) {
    return LocalText(IDS_PATH_SYSTEM_FOLDER, {{"%sFOLDER%", std::string(*folder)}});
  }
  return {};
}

QSBool TZIsPathNameSafe(QSFileSys fileSys, QSPathName path, const char* extension) {
  return WhyPathIsRefused(fileSys, path, extension).empty();
}
