// The system calls behind an open file.
#include "core/disk_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "core/error.h"
#include "tezra/host/files.h"

namespace fs = std::filesystem;

namespace host {
namespace {

constexpr std::pair<int, QSErrorCode> kCodes[] = {
    {ENOENT, kErrorFileNotFound},     {ENOTDIR, kErrorFileNotFound},
    {EACCES, kErrorFileAccessDenied}, {EPERM, kErrorFileAccessDenied},
    {EROFS, kErrorFileAccessDenied},  {EEXIST, kErrorFileExists},
    {ENOSPC, kErrorDiskFull},         {EDQUOT, kErrorDiskFull},
};

QSErrorCode CodeOf(int cause) {
  for (const auto& [number, code] : kCodes) {
    if (number == cause) return code;
  }
  return kErrorFileGeneral;
}

int Open(const fs::path& path, int flags) {
  std::error_code ignored;
  if (fs::is_directory(path, ignored)) RaiseFileError("open", path, EISDIR);
  const int descriptor = TEMP_FAILURE_RETRY(open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666));
  if (descriptor < 0) RaiseFileError("open", path);
  return descriptor;
}

}  // namespace

void RaiseFileError(std::string_view action, const fs::path& path, int cause) {
  Raise(CodeOf(cause),
        "Cannot " + std::string(action) + ' ' + path.string() + ": " + std::strerror(cause) + '.');
}

DiskFile::DiskFile(const fs::path& path, int flags) : DiskFile(Open(path, flags), path) {}

DiskFile::DiskFile(int descriptor, fs::path path)
    : descriptor_(descriptor), path_(std::move(path)) {}

DiskFile::~DiskFile() { close(descriptor_); }

size_t DiskFile::Read(std::span<char> buffer) {
  size_t done = 0;
  while (done < buffer.size()) {
    const auto rest = buffer.subspan(done);
    const ssize_t count = TEMP_FAILURE_RETRY(read(descriptor_, rest.data(), rest.size()));
    if (count < 0) RaiseFileError("read", path_);
    if (count == 0) break;
    done += count;
  }
  return done;
}

void DiskFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = TEMP_FAILURE_RETRY(write(descriptor_, bytes.data(), bytes.size()));
    if (count <= 0) RaiseFileError("write", path_, count < 0 ? errno : EIO);
    bytes.remove_prefix(count);
  }
}

int64_t DiskFile::Position() const {
  const off_t position = lseek(descriptor_, 0, SEEK_CUR);
  if (position < 0) RaiseFileError("seek in", path_);
  return position;
}

void DiskFile::Seek(int64_t position) {
  if (lseek(descriptor_, position, SEEK_SET) < 0) RaiseFileError("seek in", path_);
}

int64_t DiskFile::Size() const {
  struct stat status;
  if (fstat(descriptor_, &status) != 0) RaiseFileError("read", path_);
  return status.st_size;
}

void DiskFile::Resize(int64_t size) {
  if (ftruncate(descriptor_, size) != 0) RaiseFileError("write", path_);
}

void DiskFile::Sync() {
  if (fsync(descriptor_) != 0) RaiseFileError("write", path_);
}

}  // namespace host
