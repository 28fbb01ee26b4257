// Replaces files by writing beside them and renaming.
#include "core/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <random>
#include <tuple>

namespace fs = std::filesystem;

namespace host {
namespace {

constexpr int kMaxLinks = 40;

// Unlike fs::canonical, also follows a link to a file that does not exist yet.
fs::path FollowLinks(const fs::path& start) {
  fs::path path = start;
  for (int links = 0; links <= kMaxLinks; ++links) {
    std::error_code notALink;
    const fs::path next = fs::read_symlink(path, notALink);
    if (notALink) return path;
    path = path.parent_path() / next;
  }
  RaiseFileError("write", start, ELOOP);
}

constexpr std::string_view kTemporaryPrefix = ".tezra-";
// Of the target's name, so that the temporary name, with the rest, stays within the longest name.
constexpr size_t kMostOfTarget = 200;

// The end of a temporary name: the target's name, cut where a character starts.
std::string TargetPart(const fs::path& target) {
  std::string name = target.filename().native();
  if (name.size() <= kMostOfTarget) return name;
  size_t cut = kMostOfTarget;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  name.resize(cut);
  return name;
}

// ".tezra-PID-NUMBER-TARGET": the writer's process id, so that a later save can tell one whose
// writer was killed, and the target's name, so that it removes only those of its own target.
fs::path TemporaryBeside(const fs::path& target) {
  std::random_device random;
  return target.parent_path() /
         (std::string(kTemporaryPrefix) + std::to_string(getpid()) + '-' +
          std::to_string(uint64_t{random()} << 32 | random()) + '-' + TargetPart(target));
}

bool IsLeftByAGoneProcess(std::string_view name, const fs::path& target) {
  if (!name.starts_with(kTemporaryPrefix)) return false;
  name.remove_prefix(kTemporaryPrefix.size());
  pid_t writer = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), writer);
  if (error != std::errc() || end == name.data() + name.size() || *end != '-' || writer <= 0) {
    return false;
  }
  name.remove_prefix(end + 1 - name.data());
  const size_t dash = name.find('-');
  return dash != std::string_view::npos && name.substr(dash + 1) == TargetPart(target) &&
         kill(writer, 0) != 0 && errno == ESRCH;
}

void RemoveLeftTemporaries(const fs::path& target) {
  const fs::path folder = target.parent_path();
  std::error_code error;
  for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end;
       !error && entry != end; entry.increment(error)) {
    if (IsLeftByAGoneProcess(entry->path().filename().native(), target)) {
      std::error_code ignored;
      fs::remove(entry->path(), ignored);
    }
  }
}

// Makes a rename survive a power failure, on the file systems that allow it.
void SyncFolderOf(const fs::path& path) {
  const int folder = open((path.parent_path() / ".").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  fsync(folder);
  close(folder);
}

}  // namespace

AtomicFile::AtomicFile(const fs::path& target)
    : target_(FollowLinks(target)), temporary_(TemporaryBeside(target_)) {
  struct stat old;
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists) {
    if (!S_ISREG(old.st_mode)) {
      RaiseFileError("write", target, S_ISDIR(old.st_mode) ? EISDIR : ENOTSUP);
    }
    if (access(target.c_str(), W_OK) != 0) RaiseFileError("write", target);
  }

  RemoveLeftTemporaries(target_);
  const int descriptor =
      open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
  if (descriptor < 0) RaiseFileError("write", target);
  file_.emplace(descriptor, target);

  // Not every user may keep the owner, nor does every file system have modes; the file then stays
  // private to the user.
  if (exists) {
    if (fchown(descriptor, old.st_uid, old.st_gid) != 0) {
      std::ignore = fchown(descriptor, -1, old.st_gid);
    }
    fchmod(descriptor, old.st_mode & ACCESSPERMS);
  }
}

AtomicFile::~AtomicFile() {
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

void AtomicFile::Commit() {
  file_->Sync();
  if (rename(temporary_.c_str(), target_.c_str()) != 0) RaiseFileError("write", file_->path());
  temporary_.clear();
  SyncFolderOf(target_);
}

void ReplaceFile(const fs::path& path, std::string_view bytes) {
  AtomicFile file(path);
  file.Write(bytes);
  file.Commit();
}

std::string ReadWholeFile(const fs::path& path) {
  DiskFile file(path, O_RDONLY);
  std::string bytes;
  bytes.reserve(file.Size());
  char block[65536];
  while (const size_t count = file.Read(block)) bytes.append(block, count);
  return bytes;
}

}  // namespace host
