// The two local file systems, and path names in all their spellings.
#include "core/path.h"

#include <glib.h>

#include "core/atom.h"
#include "core/disk_file.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/text.h"
#include "tezra/host/application.h"
#include "tezra/host/shell.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"
#include "tezra/unicode.h"

namespace fs = std::filesystem;

// Makes path names from several spellings and turns them back into bytes, texts, URLs and platform
// paths. New paths pass through NewPathName, which normalises them and notes a trailing slash;
// copies and parents start from a path that is normalised already. The two file systems differ in
// name only, and the path operations ignore which one they are given. Path names, platform paths
// and blocks of bytes belong to the caller, who has to release them.
struct _t_QSFileSys {
  std::string_view name;
};

// The path is absolute and has no trailing slash except as the root, so the flag alone remembers
// one: "/a/b/" is kept as /a/b with the flag set.
struct _t_QSPathName {
  fs::path path;
  bool spelledAsFolder;  // Its device-independent form ends in a slash.
};

struct _t_QSPlatformPath {
  std::string bytes;
  std::u16string units;  // Empty unless they were asked for.
};

namespace host {
namespace {

constexpr std::string_view kUnitsKind = "WinUnicodePath";

_t_QSFileSys s_default{"LocalFileSys"};
_t_QSFileSys s_alternate{"UnicodeFileSys"};

// Keeps links as they are spelled, except where ".." has to step out of one.
fs::path Normalized(const fs::path& path) {
  fs::path result;
  // The first name is the root itself, and a trailing slash yields an empty last name, which is
  // dropped below.
  for (const fs::path& name : fs::absolute(path)) {
    if (name == "..") {
      std::error_code ignored;
      // The parent of a link is that of its target: if /home/link leads to /data/x, then
      // /home/link/.. is /data, not /home. A link that leads nowhere is stepped out of by its
      // spelling, as canonical would throw.
      if (fs::is_symlink(result, ignored) && fs::exists(result, ignored)) {
        result = fs::canonical(result);
      }
      // The root is its own parent, so a ".." too many stays at the root.
      result = result.parent_path();
    } else if (!name.empty() && name != ".") {
      result /= name;
    }
  }
  return result;
}

// On this platform a device-independent path is spelled like a native one.
QSPathName Resolve(std::string_view diPath, const _t_QSPathName* base) {
  // An empty path gives null even with a base, not the base itself.
  if (!base || diPath.empty()) return NewPathName(diPath);
  std::error_code ignored;
  // A base that is no folder stands for the folder that it lies in: "img/b.png" against
  // /docs/a.pdf gives /docs/img/b.png. The spelling is asked first, so a base ending in a slash
  // counts as a folder even before it exists. An absolute path replaces the base altogether.
  const bool isFolder = base->spelledAsFolder || fs::is_directory(base->path, ignored);
  return NewPathName((isFolder ? base->path : base->path.parent_path()) / diPath);
}

std::string DiPathOf(QSPathName path) {
  // Joining with an empty name adds the slash, so /a/b becomes /a/b/.
  return Deref(path).spelledAsFolder ? path->path / "" : path->path;
}

}  // namespace

QSFileSys DefaultFileSystem() { return &s_default; }

QSFileSys OrDefault(QSFileSys fileSys) { return fileSys ? fileSys : &s_default; }

QSPathName NewPathName(const fs::path& path) {
  // System calls would stop at a zero byte and reach a different file from the one named.
  if (path.empty() || path.native().find('\0') != std::string::npos) return nullptr;
  // The flag comes from the path as given, because normalising drops the slash.
  return new _t_QSPathName{Normalized(path), !path.has_filename()};
}

QSPathName NewPathNameIn(const fs::path& folder, std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != name.npos) return nullptr;
  return NewPathName(folder / name);
}

const fs::path& PathOf(QSPathName path) { return Deref(path).path; }

std::string FileUrl(const fs::path& path) {
  const Owned<char*, g_free> escaped(g_uri_escape_string(
      Normalized(path).c_str(), G_URI_RESERVED_CHARS_ALLOWED_IN_PATH, /*allow_utf8=*/false));
  return std::string("file://") + escaped.get();
}

QSFileSys HostUtility_GetDefaultFileSystem() { return &s_default; }

QSFileSys HostUtility_GetAlternateFileSystem() { return &s_alternate; }

QSFileSys HostUtility_FindFileSystem(QSAtom name) {
  for (QSFileSys fileSys : {&s_default, &s_alternate}) {
    if (fileSys->name == TextOf(name)) return fileSys;
  }
  return nullptr;
}

QSAtom HostShell_GetFileSysName(QSFileSys fileSys) { return AtomOf(OrDefault(fileSys)->name); }

QSPathName HostUtility_CreatePathName(QSFileSys, QSAtom kind, const void* first,
                                      const void* second) {
  // Comes before the kind is looked at, so a null here gives null even for an unknown kind.
  if (!first) return nullptr;
  // The kind alone tells what the untyped pointers lead to, so a kind that does not match its
  // arguments reads them as the wrong type. A null base passes through here, which Resolve allows.
  const auto path = [](const void* given) { return static_cast<const _t_QSPathName*>(given); };
  const auto bytes = [](const void* given) { return &Deref(static_cast<const char*>(given)); };
  const auto text = [](const void* given) { return Utf8Of(static_cast<QSConstText>(given)); };

  const std::string_view name = TextOf(kind);
  if (name == "Cstring") return NewPathName(bytes(first));
  if (name == kUnitsKind) return NewPathName(ToUtf8(static_cast<const char16_t*>(first)));
  if (name == "DIPath") return Resolve(bytes(first), path(second));
  if (name == "DIPathWithQSText") return Resolve(text(first), path(second));
  if (name == "FolderPathName") return NewPathNameIn(path(first)->path, bytes(second));
  if (name == "FolderPathNameWithQSText") return NewPathNameIn(path(first)->path, text(second));
  // An unknown kind is an error, whereas an unusable name only gives null.
  Raise(kErrorBadParameter, "There is no kind of path named \"" + std::string(name) + "\".");
}

QSPathName HostUtility_PathFromDIPath(QSFileSys, const char* diPath, QSPathName base) {
  return diPath ? Resolve(diPath, base) : nullptr;
}

QSPathName HostUtility_PathFromDIPathText(QSFileSys, QSConstText diPath, QSPathName base) {
  return diPath ? Resolve(Utf8Of(diPath), base) : nullptr;
}

QSPathName HostUtility_CopyPath(QSFileSys, QSPathName path) {
  return new _t_QSPathName(Deref(path));
}

QSPathName HostUtility_GetParentPath(QSFileSys, QSPathName path) {
  const fs::path& item = PathOf(path);
  // Null for the root, which has no parent. The parent is marked as a folder, so its
  // device-independent form ends in a slash.
  return item.has_filename() ? new _t_QSPathName{item.parent_path(), true} : nullptr;
}

void HostUtility_ReleasePath(QSFileSys, QSPathName path) { delete path; }

bool HostUtility_IsSamePath(QSFileSys, QSPathName a, QSPathName b) {
  std::error_code ignored;
  // Equal spellings need no look at the disk. Otherwise links and hard links to one file count as
  // the same, and paths that cannot be examined as different.
  return PathOf(a) == PathOf(b) || fs::equivalent(PathOf(a), PathOf(b), ignored);
}

char* HostUtility_DIPathFromPath(QSFileSys, QSPathName path) { return CopyToBlock(DiPathOf(path)); }

QSErrorCode HostUtility_PathToDIPathText(QSFileSys, QSPathName path, QSText text) {
  return ErrorCodeOf([&] { SetUnits(text, FromUtf8(DiPathOf(path))); });
}

QSErrorCode HostUtility_DisplayStringFromPath(QSFileSys, QSPathName path, QSText text) {
  return ErrorCodeOf([&] { SetUnits(text, FromUtf8(PathOf(path).native())); });
}

char* HostUtility_UrlFromPath(QSFileSys, QSPathName path) {
  return CopyToBlock(FileUrl(PathOf(path)));
}

QSErrorCode HostUtility_GetFileName(QSFileSys, QSPathName path, char* buffer, size_t size) {
  return ErrorCodeOf([&] {
    const std::string name = PathOf(path).filename();
    CopyToBuffer(name, buffer, size);
    // The terminator needs a byte too: "a.pdf" has 5 and needs a size of 6. With less, the caller
    // gets both the cut name and the error.
    if (name.size() >= size) RaiseFileError("name", PathOf(path), ENAMETOOLONG);
  });
}

QSErrorCode HostUtility_GetFileNameAsText(QSFileSys, QSPathName path, QSText text) {
  return ErrorCodeOf([&] { SetUnits(text, FromUtf8(PathOf(path).filename().native())); });
}

QSErrorCode HostUtility_GetPlatformPath(QSFileSys, QSPathName path, QSAtom kind,
                                        QSPlatformPath* platformPath) {
  Deref(platformPath) = nullptr;
  return ErrorCodeOf([&] {
    const std::string& bytes = PathOf(path).native();
    *platformPath =
        new _t_QSPlatformPath{bytes, TextOf(kind) == kUnitsKind ? FromUtf8(bytes) : u""};
  });
}

const char* HostUtility_PlatformPathCString(QSPlatformPath platformPath) {
  const auto& [bytes, units] = Deref(platformPath);
  // Points into the platform path, so it is valid only until that is released. Units come back
  // under a char pointer, which the caller has to cast back.
  return units.empty() ? bytes.c_str() : reinterpret_cast<const char*>(units.c_str());
}

void HostUtility_ReleasePlatformPath(QSFileSys, QSPlatformPath platformPath) {
  delete platformPath;
}

bool HostApplication_GetBaseNameAndExtension(QSFileSys, QSPathName path, char** baseName,
                                             char** extension) {
  Deref(baseName) = Deref(extension) = nullptr;
  const fs::path& item = PathOf(path);
  if (!item.has_filename()) return false;
  // Owned until the end, so that the base name is freed if copying the extension raises.
  Owned<char*, HostUtility_Free> base(CopyToBlock(item.stem().native()));
  // Only the last extension counts, without its dot: "a.tar.gz" gives "a.tar" and "gz". For
  // ".profile" the whole is the base name and the extension stays null.
  if (item.has_extension()) *extension = CopyToBlock(item.extension().native().substr(1));
  *baseName = base.release();
  return true;
}

bool HostApplication_GetBaseNameAndExtensionText(QSFileSys fileSys, QSPathName path,
                                                 QSText baseName, char** extension) {
  SetUnits(baseName, FromUtf8(PathOf(path).stem().native()));
  char* bytes = nullptr;
  // Called for the extension and the answer; its copy of the base name is freed at once, and is
  // null when there was nothing to split.
  const bool split = HostApplication_GetBaseNameAndExtension(fileSys, path, &bytes, extension);
  HostUtility_Free(bytes);
  return split;
}

}  // namespace host
