// Reading a file whole, and replacing one so that it holds either all its old or all its new bytes.
// Every failure raises one line that names the file and the cause.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/disk_file.h"

namespace host {

// Collects new bytes in a temporary file beside the target, which is untouched until Commit. A
// kill leaves the old file or the new one, and at most a whole copy of the new beside it, which the
// next run that writes into that folder removes; a power failure leaves an old file or the new one.
// A symbolic link is followed and an old file's permissions are kept. A target that is read-only,
// or is no regular file, is refused.
class AtomicFile {
 public:
  explicit AtomicFile(const std::filesystem::path& target);
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // Without a Commit, discards what was written.
  ~AtomicFile();

  // Not buffered: hand over large pieces.
  void Write(std::string_view bytes) { file_->Write(bytes); }

  // Puts the new bytes on the disk and in the target's place.
  void Commit();

  // The temporary file, open for reading and writing.
  DiskFile& file() { return *file_; }

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;  // The temporary file's name, while it has one.
  std::optional<DiskFile> file_;
  bool replaces_ = false;  // There is an old file.
};

void ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace host
