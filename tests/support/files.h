// Files and folders for tests.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

std::filesystem::path BuildDir();
std::filesystem::path SourceDir();

// A new empty folder, removed with all in it at the end of the scope.
class TempFolder {
 public:
  TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Empty for a file that cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// Makes the folders above the file too.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
