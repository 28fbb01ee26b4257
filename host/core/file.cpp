// Open files and the streams over them.
#include "core/file.h"

#include <fcntl.h>

#include <memory>
#include <utility>

#include "core/atomic_file.h"
#include "core/error.h"
#include "core/memory.h"
#include "core/path.h"
#include "core/stream.h"
#include "tezra/host/utility.h"

namespace fs = std::filesystem;

struct _t_QSFile {
  QSFileSys fileSys;
  std::shared_ptr<host::DiskFile> disk;           // Shared with the file's streams.
  std::shared_ptr<host::AtomicFile> replacement;  // Set while there is something to commit.
};

namespace host {
namespace {

class FileReadStream final : public _t_QSStm {
 public:
  explicit FileReadStream(QSFile file) : disk_(Deref(file).disk) {}

  size_t Read(std::span<char> buffer) override { return disk_->Read(buffer); }

 private:
  std::shared_ptr<DiskFile> disk_;
};

class FileWriteStream final : public _t_QSStm {
 public:
  explicit FileWriteStream(QSFile file) : disk_(Deref(file).disk) {}

  size_t Write(std::string_view bytes) override {
    disk_->Write(bytes);
    return bytes.size();
  }

 private:
  std::shared_ptr<DiskFile> disk_;
};

int FlagsOf(QSFileMode mode) {
  switch (mode) {
    case QSFileMode::kRead:
      return O_RDONLY;
    case QSFileMode::kWrite:
      return O_RDWR;
    case QSFileMode::kWriteOrCreate:
      return O_RDWR | O_CREAT;
    default:
      Raise(kErrorBadParameter, "There is no such file mode.");
  }
}

}  // namespace

QSFile OpenFile(QSFileSys fileSys, const fs::path& path, QSFileMode mode) {
  if (mode == QSFileMode::kReplace) {
    auto replacement = std::make_shared<AtomicFile>(path);
    return new _t_QSFile{OrDefault(fileSys), {replacement, &replacement->file()}, replacement};
  }
  // A pipe or a device could block the viewer, or never end.
  if (std::error_code ignored; fs::is_other(path, ignored)) RaiseFileError("open", path, ENOTSUP);
  return new _t_QSFile{OrDefault(fileSys), std::make_shared<DiskFile>(path, FlagsOf(mode)), {}};
}

void ReopenFile(QSFile file, QSFileSys fileSys, const fs::path& path) {
  const std::unique_ptr<_t_QSFile> reopened(OpenFile(fileSys, path, QSFileMode::kRead));
  Deref(file) = *reopened;
}

DiskFile& DiskFileOf(QSFile file) { return *Deref(file).disk; }

QSErrorCode HostUtility_OpenFile(QSFileSys fileSys, QSPathName path, QSFileMode mode,
                                 QSFile* file) {
  Deref(file) = nullptr;
  return ErrorCodeOf([&] { *file = OpenFile(fileSys, PathOf(path), mode); });
}

void HostUtility_CommitFile(QSFile file) {
  Require(Deref(file).replacement != nullptr, "The file has nothing to commit.");
  std::exchange(file->replacement, nullptr)->Commit();
}

void HostUtility_CloseFile(QSFile file) { delete file; }

size_t HostUtility_ReadFile(QSFile file, char* buffer, size_t size) {
  Require(buffer || size == 0);
  return DiskFileOf(file).Read({buffer, size});
}

size_t HostUtility_WriteFile(QSFile file, const char* bytes, size_t size) {
  Require(bytes || size == 0);
  DiskFileOf(file).Write({bytes, size});
  return size;
}

void HostUtility_FlushFile(QSFile file) { DiskFileOf(file).Sync(); }

int64_t HostUtility_GetFilePos(QSFile file) { return DiskFileOf(file).Position(); }

void HostUtility_SetFilePos(QSFile file, int64_t position) { DiskFileOf(file).Seek(position); }

int64_t HostUtility_GetFileEOF(QSFile file) { return DiskFileOf(file).Size(); }

void HostUtility_SetFileEOF(QSFile file, int64_t size) { DiskFileOf(file).Resize(size); }

QSFileSys HostUtility_GetFileFileSystem(QSFile file) { return Deref(file).fileSys; }

QSPathName HostUtility_AcquireFilePath(QSFile file) { return NewPathName(DiskFileOf(file).path()); }

char* HostUtility_GetFileURL(QSFile file) { return CopyToBlock(FileUrl(DiskFileOf(file).path())); }

QSStm HostUtility_OpenFileReadStream(QSFile file) { return new FileReadStream(file); }

QSStm HostUtility_OpenFileWriteStream(QSFile file) { return new FileWriteStream(file); }

}  // namespace host
