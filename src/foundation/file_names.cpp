// Helpers for file names and text files.
#include "foundation/file_names.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/c_strings.h"
#include "foundation/host_error.h"
#include "foundation/memory.h"

namespace {

// Finds lines in host files, extracts text between markers in C streams, and checks, splits and
// rebuilds slash-separated names. Line reading goes through a read-ahead buffer and counts
// consumed bytes itself, so that its answer can be passed back as the next position. Marker search
// feeds one byte at a time to a matcher that remembers where the match began, which lets the
// caller cut the marker off the text already stored. Deriving a name splits a private copy and
// falls back on its parts where none is given.
constexpr bool IsLineEnd(char byte) { return byte == '\r' || byte == '\n'; }

// Reads a host file through a buffer; a short read or a failure ends the input.
class FileBytes {
 public:
  explicit FileBytes(QSFile file) : file_(file) {}

  bool next(char& byte) {
    if (at_ == held_ && !refill()) return false;
    byte = buffer_[at_++];
    return true;
  }

 private:
  bool refill() {
    if (ended_) return false;
    // A host error counts as zero bytes, which also sets the flag below and stops further reads.
    held_ = OrOnHostError<size_t>(
        0, [&] { return HostUtility_ReadFile(file_, buffer_, sizeof buffer_); });
    at_ = 0;
    ended_ = held_ < sizeof buffer_;
    return held_ > 0;
  }

  QSFile file_;
  char buffer_[4096];
  size_t held_ = 0;
  size_t at_ = 0;
  bool ended_ = false;
};

// Follows a marker through a stream of bytes, white space aside. A byte that breaks a partial
// match is tried again against the longest part that still fits, so no occurrence is missed.
class MarkerMatch {
 public:
  // Builds the table of a Knuth-Morris-Pratt search: entry n is the length of the longest shorter
  // prefix that also ends the first n bytes. For "aab" the entries are 0, 0, 1, 0. The marker is
  // held as a view, so its bytes must outlive the matcher.
  explicit MarkerMatch(std::string_view marker) : marker_(marker), fallback_(marker.size() + 1, 0) {
    for (size_t index = 1, length = 0; index < marker_.size();) {
      if (marker_[index] == marker_[length]) {
        fallback_[++index] = ++length;
      } else if (length) {
        length = fallback_[length];
      } else {
        fallback_[++index] = 0;
      }
    }
  }

  // True when the byte completes the marker.
  bool feed(char byte, size_t at) {
    if (marker_.empty()) return true;
    while (true) {
      if (byte == marker_[matched_]) {
        positions_.push_back(at);
        // After a complete match the matcher must not be fed again, because the next comparison
        // would index past the marker.
        return ++matched_ == marker_.size();
      }
      // White space that the marker itself expects was accepted above; other white space leaves
      // the partial match as it is.
      if (matched_ && miIsspace(byte)) return false;
      if (!matched_) return false;
      matched_ = fallback_[matched_];
      // Keeps the positions of the newest bytes, those that form the shorter match. With "aab" and
      // input "aaab", the third a drops position 0, and the match begins at 1.
      positions_.erase(positions_.begin(), positions_.end() - static_cast<ptrdiff_t>(matched_));
    }
  }

  bool open() const { return matched_ != 0; }
  // Where the bytes of the partial or whole match begin.
  size_t begin() const { return positions_.front(); }

 private:
  std::string_view marker_;
  std::vector<size_t> fallback_;
  std::vector<size_t> positions_;
  size_t matched_ = 0;
};

constexpr std::string_view kDosPunctuation = ":\\.$%'-_@{}~`!#()&";

bool KeepsToDosRule(const char* path, int room) {
  for (const char* at = path; *at; ++at) {
    if (*at == '/') {
      room = 8;
    } else if (!miIsValidDOSChar(*at)) {
      return false;
    } else if (*at == '.') {
      room = 3;
    } else if (room-- == 0) {
      // Tested before the decrement, so a room of 8 accepts eight characters and refuses the
      // ninth.
      return false;
    }
  }
  return true;
}

}  // namespace

int32_t QSFileGetLine(QSFile file, TZStr out, int32_t position) {
  TZStrSetBytes(out, "", TZEncoding::kLanguage);
  if (CatchHostError([&] { HostUtility_SetFilePos(file, position); }) != kNoError) return -1;
  FileBytes bytes(file);
  char byte = 0;
  do {
    if (!bytes.next(byte)) return -1;
    // Counted by hand because the buffer reads ahead and the file's own position is already
    // further on.
    ++position;
  } while (IsLineEnd(byte));

  std::string line(1, byte);
  while (bytes.next(byte)) {
    ++position;
    if (IsLineEnd(byte)) break;
    line += byte;
  }
  TZStrSetBytesWithSize(out, line.data(), TZEncoding::kLanguage, static_cast<int32_t>(line.size()));
  // For "ab" with CR LF at position 0 this is 3, just after the CR; the next call skips the LF as
  // a leading line end.
  return position;
}

int miFfind(FILE* stream, const char* start, const char* end, char* out, uint16_t size) {
  if (size == 0) return 0;
  out[0] = 0;
  MarkerMatch opening(start);
  int byte = 0;
  bool found = *start == 0;
  while (!found && (byte = std::fgetc(stream)) != EOF) found = opening.feed(char(byte), 0);
  if (!found) return 0;

  MarkerMatch closing(end);
  size_t stored = 0;
  size_t count = 0;
  while ((byte = std::fgetc(stream)) != EOF) {
    // Leaves a byte for the terminator. The end marker is stored too while it is matched, so it
    // also takes up room.
    if (++count >= size) break;
    out[stored] = char(byte);
    if (closing.feed(char(byte), stored++)) {
      // Cuts the text where the marker began: "hiEND" with the end marker "END" becomes "hi".
      out[closing.begin()] = 0;
      return 1;
    }
  }
  // A marker cut short by the buffer or the stream is removed as well: with a size of 5, "hiEN" is
  // stored and "hi" remains.
  out[closing.open() ? closing.begin() : stored] = 0;
  return byte == EOF ? 0 : 1;
}

bool miIsValidDOSChar(char character) {
  // The cast is needed because isalnum is undefined for negative values other than EOF.
  return std::isalnum(static_cast<unsigned char>(character)) ||
         (character && kDosPunctuation.find(character) != std::string_view::npos);
}

// The first part has room for 2 characters, enough for a drive: "C:/TEMP" passes, but "README"
// fails at its third character.
bool miIsValidDOSPath(const char* path) { return KeepsToDosRule(path, 2); }

bool miIsValidDOSDIPath(const char* path) { return path[0] != '/' && KeepsToDosRule(path, 8); }

void miFNBreak(char* path, char** folder, char** name, char** extension) {
  *folder = nullptr;
  *extension = nullptr;
  *name = path;
  if (char* slash = std::strrchr(path, '/')) {
    *slash = 0;
    *folder = path;
    *name = slash + 1;
  }
  // Searching the name alone keeps a dot in the folder from being cut: "dir.d/file" has no
  // extension.
  if (char* dot = std::strrchr(*name, '.')) {
    *dot = 0;
    *extension = dot + 1;
  }
}

void miFNDerive(const char* path, const char* folder, const char* name, const char* extension,
                char* out) {
  // The split writes terminators into its input, and its parts point into this copy, which must
  // therefore live until the result is built.
  std::string copy(path);
  char* ownFolder = nullptr;
  char* ownName = nullptr;
  char* ownExtension = nullptr;
  miFNBreak(copy.data(), &ownFolder, &ownName, &ownExtension);
  if (!folder) folder = ownFolder;
  if (!name) name = ownName;
  if (!extension) extension = ownExtension;

  // Built apart from the output, so the caller may pass the path's own buffer as the output. With
  // "a/b.txt" and the extension "bak" the result is "a/b.bak".
  std::string result;
  if (folder) result.append(folder).append("/");
  if (name) result.append(name);
  if (extension) result.append(".").append(extension);
  std::copy(result.begin(), result.end(), out);
  out[result.size()] = 0;
}

void miQSPathNameToString(QSPathName path, QSFileSys fileSys, TZStr out) {
  const HostBlock<char> text(
      OrOnHostError<char*>(nullptr, [&] { return HostUtility_DIPathFromPath(fileSys, path); }));
  TZStrSetBytes(out, text ? text.get() : "", TZEncoding::kLanguage);
}
