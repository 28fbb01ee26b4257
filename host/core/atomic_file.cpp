// Replaces files by writing beside them and renaming.
#include "core/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <mutex>
#include <random>
#include <set>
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

// ".tezra-PID-NUMBER-TARGET": the writer's process id, so that a later run can tell one whose
// writer was killed, and the target's name, so that a user sees what it was for.
fs::path TemporaryBeside(const fs::path& target) {
  std::random_device random;
  return target.parent_path() /
         (std::string(kTemporaryPrefix) + std::to_string(getpid()) + '-' +
          std::to_string(uint64_t{random()} << 32 | random()) + '-' + TargetPart(target));
}

bool IsLeftByAGoneProcess(std::string_view name) {
  if (!name.starts_with(kTemporaryPrefix)) return false;
  name.remove_prefix(kTemporaryPrefix.size());
  pid_t writer = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), writer);
  if (error != std::errc() || end == name.data() + name.size() || *end != '-' || writer <= 0) {
    return false;
  }
  name.remove_prefix(end + 1 - name.data());
  const size_t dash = name.find('-');
  return dash > 0 && dash != std::string_view::npos && dash + 1 < name.size() &&
         name.substr(0, dash).find_first_not_of("0123456789") == std::string_view::npos &&
         kill(writer, 0) != 0 && errno == ESRCH;
}

// Removes, once a run for each folder, what writes into it left when their process was killed.
// Listing a folder costs as much as its entries, so it is not done again on each write.
void RemoveLeftTemporaries(const fs::path& target) {
  const fs::path folder = target.parent_path().empty() ? "." : target.parent_path();
  struct stat identity;
  if (stat(folder.c_str(), &identity) != 0) return;
  static std::mutex lock;
  static std::set<std::pair<dev_t, ino_t>> swept;
  {
    const std::scoped_lock locked(lock);
    if (!swept.emplace(identity.st_dev, identity.st_ino).second) return;
  }
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (IsLeftByAGoneProcess(entry->path().filename().native())) {
      std::error_code ignored;
      fs::remove(entry->path(), ignored);
    }
  }
}

// A file without a name, in the target's folder, which a kill takes away whole; -1 where the file
// system cannot make one, or a descriptor cannot be named again through /proc.
int OpenUnnamed(const fs::path& target, mode_t mode) {
  static const bool canName = access("/proc/self/fd", X_OK) == 0;
  if (!canName) return -1;
  const fs::path folder = target.parent_path().empty() ? "." : target.parent_path();
  const int descriptor = open(folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, mode);
  if (descriptor < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    RaiseFileError("write", target);
  }
  return descriptor;
}

}  // namespace

AtomicFile::AtomicFile(const fs::path& target) : target_(FollowLinks(target)) {
  struct stat old;
  const bool exists = stat(target.c_str(), &old) == 0;
  replaces_ = exists;
  if (exists) {
    if (!S_ISREG(old.st_mode)) {
      RaiseFileError("write", target, S_ISDIR(old.st_mode) ? EISDIR : ENOTSUP);
    }
    if (access(target.c_str(), W_OK) != 0) RaiseFileError("write", target);
  }

  RemoveLeftTemporaries(target_);
  const mode_t mode = exists ? 0600 : 0666;
  int descriptor = OpenUnnamed(target_, mode);
  if (descriptor < 0) {
    temporary_ = TemporaryBeside(target_);
    descriptor = open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor < 0) RaiseFileError("write", target);
  }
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

// Where an old file is replaced, the new bytes reach the disk before the name does, so that a
// power failure too leaves the old file or the new one. A file that is new has nothing to lose but
// itself, and waits for the disk no more than other programs' new files do. Neither waits for the
// folder: a rename that a power failure undoes leaves the old file, which keeps that promise.
void AtomicFile::Commit() {
  if (replaces_ && fdatasync(file_->descriptor()) != 0) RaiseFileError("write", file_->path());
  if (temporary_.empty()) {
    // rename(2) alone replaces a file in one step, so the unnamed file is named beside it first;
    // only a kill between the two calls leaves that name.
    const std::string self = "/proc/self/fd/" + std::to_string(file_->descriptor());
    for (int attempt = 0; temporary_.empty(); ++attempt) {
      temporary_ = TemporaryBeside(target_);
      if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        break;
      }
      const int cause = errno;
      temporary_.clear();
      if (cause != EEXIST || attempt == 3) RaiseFileError("write", file_->path(), cause);
    }
  }
  if (rename(temporary_.c_str(), target_.c_str()) != 0) RaiseFileError("write", file_->path());
  temporary_.clear();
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
