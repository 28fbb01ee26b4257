// Files and folders for tests.
#include "support/files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

fs::path BuildDir() { return TEZRA_BUILD_DIR; }

fs::path SourceDir() { return TEZRA_SOURCE_DIR; }

// mkdtemp replaces the X's in place, so it needs this writable string; path_ is taken from it only
// afterwards.
TempFolder::TempFolder() {
  std::string name = fs::temp_directory_path() / "tezra-test-XXXXXX";
  if (!mkdtemp(name.data())) throw std::runtime_error("cannot make " + name);
  path_ = name;
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string ReadFile(const fs::path& path) {
  std::ostringstream bytes;
  // A failed open inserts nothing and raises no exception, which leaves the string empty.
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  if (!(std::ofstream(path, std::ios::binary) << bytes)) {
    throw std::runtime_error("cannot write " + path.string());
  }
}
