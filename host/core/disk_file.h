// An open file of the operating system, whose failures are host errors that name it.
#pragma once

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace host {

// Raises "Cannot ACTION PATH: CAUSE." with the code that fits the system's error number.
[[noreturn]] void RaiseFileError(std::string_view action, const std::filesystem::path& path,
                                 int cause = errno);

class DiskFile {
 public:
  // Opens a file with the flags of open(2); a folder is refused.
  DiskFile(const std::filesystem::path& path, int flags);
  // Takes over an open descriptor. Errors name `path`.
  DiskFile(int descriptor, std::filesystem::path path);
  DiskFile(const DiskFile&) = delete;
  DiskFile& operator=(const DiskFile&) = delete;
  ~DiskFile();

  // Answers the bytes read, fewer than fit only at the end.
  size_t Read(std::span<char> buffer);
  void Write(std::string_view bytes);

  int64_t Position() const;
  void Seek(int64_t position);
  int64_t Size() const;
  void Resize(int64_t size);

  // Waits until what was written is on the disk.
  void Sync();

  int descriptor() const { return descriptor_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  int descriptor_;
  std::filesystem::path path_;
};

}  // namespace host
