// The screen for the paths that scripts name.
#include "plugin/security/path_safety.h"

#include <gtest/gtest.h>

#include "foundation/path_name.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

// A null extension asks for no particular one, and a null file system is the default case.
bool IsSafe(const std::string& path, const char* extension = "pdf", QSFileSys fileSys = nullptr) {
  return TZIsPathNameSafe(fileSys, CQSPathName(path.c_str(), false).get(), extension);
}

TEST(PathSafety, ScreensNamesCharactersAndFolders) {
  // "/etcetera" shows that folder names are matched whole, and "/etc/../tmp" that dots are
  // resolved before the folder is judged.
  for (const char* path : {"/tmp/report.pdf", "/tmp/a b.c/Menü.PDF", "/usr/local/x.pdf",
                           "/etcetera/x.pdf", "/etc/../tmp/x.pdf"}) {
    EXPECT_TRUE(IsSafe(path)) << path;
  }
  // Case, doubled slashes and dot segments must not hide a refused folder, and ".pdf" alone has no
  // name before its extension.
  for (const char* path : {"", "/tmp/x.txt", "/tmp/.pdf", "/tmp/a;b.pdf", "/tmp/a\tb/x.pdf",
                           "/Etc/x.pdf", "/usr/lib/x.pdf", "//etc/x.pdf", "/tmp/../etc/./x.pdf"}) {
    EXPECT_FALSE(IsSafe(path)) << path;
  }
  EXPECT_FALSE(IsSafe("/etc/x.pdf", "pdf", HostUtility_GetAlternateFileSystem()));
  // With its terminator a path must fit 1,024 bytes with room to spare.
  const auto ofLength = [](size_t length) {
    // "/tmp/" and ".pdf" take 9 characters, so the filler brings the path to exactly the length
    // asked for.
    return "/tmp/" + std::string(length - 9, 'x') + ".pdf";
  };
  EXPECT_TRUE(IsSafe(ofLength(1022)));
  EXPECT_FALSE(IsSafe(ofLength(1023)));

  // Without a given extension the path still needs one: a trailing dot, a leading dot or a dot in
  // a folder's name does not count.
  EXPECT_TRUE(IsSafe("/tmp/x.txt", nullptr));
  for (const char* path : {"/tmp/report", "/tmp/report.", "/tmp/.profile", "/tmp/a.b/report"}) {
    EXPECT_FALSE(IsSafe(path, nullptr)) << path;
  }
}

TEST(PathSafety, FollowsLinks) {
  const TempFolder folder;
  // The relative target of "chain.pdf" passes through "settings" and ends at /etc/new.pdf.
  // "harmless.pdf" also has a missing target, so dangling alone is no ground for refusal.
  const std::pair<const char*, const char*> kLinks[] = {{"settings", "/etc"},
                                                        {"dangling.pdf", "/etc/new.pdf"},
                                                        {"chain.pdf", "settings/new.pdf"},
                                                        {"loop.pdf", "loop.pdf"},
                                                        {"harmless.pdf", "new.pdf"}};
  for (const auto& [name, target] : kLinks) fs::create_symlink(target, folder / name);

  for (const char* name : {"settings/x.pdf", "dangling.pdf", "chain.pdf", "loop.pdf"}) {
    EXPECT_FALSE(IsSafe(folder / name)) << name;
  }
  EXPECT_TRUE(IsSafe(folder / "harmless.pdf"));
}

}  // namespace
