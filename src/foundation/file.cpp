// Whole files, and text files line by line.
#include "foundation/file.h"

#include <algorithm>
#include <utility>

#include "foundation/host_error.h"
#include "tezra/unicode.h"

namespace {

// Reads and writes whole files and single lines through host file handles. The free functions hold
// the file in an owner that closes it on every way out, while CQSFile borrows its handle and
// closes it just on request. Line reading passes a position from call to call, and line writing
// goes to the end of the file. Replacing a file ends with a commit, which an error raised earlier
// skips.
constexpr std::string_view kLineEnds = "\r\n";

void WriteAll(QSFile file, std::string_view bytes) {
  if (HostUtility_WriteFile(file, bytes.data(), bytes.size()) != bytes.size()) {
    RaiseHostError(kErrorFileWrite);
  }
}

std::string_view Chopped(std::string_view line) {
  // When the line is nothing but line ends, npos + 1 wraps to 0 and the maximum lifts it to 1, so
  // CR LF leaves CR. For "ab" with CR LF the last other byte is at 1, which keeps 2 bytes.
  return line.substr(0, std::max<size_t>(line.find_last_not_of(kLineEnds) + 1, 1));
}

}  // namespace

OwnedFile OpenFile(const CQSPathName& path, QSFileMode mode) {
  QSFile file = nullptr;
  const QSErrorCode code = HostUtility_OpenFile(path.fileSys(), path.get(), mode, &file);
  // Success is judged by the handle, not by the code. With neither a handle nor a code, the mode
  // picks the error below.
  if (file) return OwnedFile(file);
  if (code != kNoError) RaiseHostError(MakeErrorCode(ErrorSystem::kFile, ErrorNumberOf(code)));
  RaiseHostError(mode == QSFileMode::kRead ? kErrorFileRead : kErrorFileWrite);
}

std::string ReadWholeFile(const CQSPathName& path) {
  const OwnedFile file = OpenFile(path, QSFileMode::kRead);
  return ReadAll(CQSFile(file.get()).streamReadOpen().get());
}

void ReplaceWholeFile(const CQSPathName& path, std::string_view bytes) {
  const OwnedFile file = OpenFile(path, QSFileMode::kReplace);
  WriteAll(file.get(), bytes);
  HostUtility_CommitFile(file.get());
}

void CQSFile::open(const CQSPathName& path, QSFileMode mode) {
  // Closing first means that a failed open leaves this object closed, not attached to the old
  // file.
  close();
  // The owner gives up the handle here, so from now on close() must be called to release it.
  file_ = OpenFile(path, mode).release();
}

void CQSFile::close() {
  // The member is cleared before the host call, so a second close does nothing.
  if (file_) HostUtility_CloseFile(std::exchange(file_, nullptr));
}

bool CQSFile::remove(const CQSPathName& path) {
  close();
  return path.rmFile();
}

bool CQSFile::setTypeAndCreator(const CQSPathName& path, uint32_t type, uint32_t creator) {
  close();
  return path.setMacTypeAndCreator(type, creator);
}

void CQSFile::setPos(int64_t position) {
  HostUtility_SetFilePos(file_, position);
  if (position > getEOF()) RaiseHostError(kErrorEndOfFile);
}

bool CQSFile::copyFile(CQSFile& target) {
  if (!file_ || !target.file_) return false;
  // Emptying the target would otherwise lose the source.
  if (getPath() == target.getPath()) return false;
  setPos(0);
  target.setPos(0);
  target.setEOF(0);
  char block[16384];
  while (const size_t count = read(block, sizeof block)) {
    if (target.write(block, count) != count) return false;
  }
  // A read of zero bytes ends the loop above whatever its cause, so comparing the sizes is what
  // reveals a copy that stopped early.
  return getEOF() == target.getEOF();
}

size_t CQSFile::appendString(std::string_view line) {
  const std::string bytes = std::string(Chopped(line)) + '\n';
  setPos(getEOF());
  WriteAll(file_, bytes);
  return bytes.size();
}

size_t CQSFile::appendString(const CTZStr& line) {
  return appendString(line ? TZStrView(line.get()) : "");
}

// A position at or beyond the end gives an empty line and kNoMoreLines without raising, which is
// how readStringVector stops.
int64_t CQSFile::readString(CTZStr& line, int64_t position) {
  std::string bytes;
  int64_t next = kNoMoreLines;
  if (position < getEOF()) {
    setPos(position);
    size_t end = bytes.npos;
    char block[1024];
    // Reads on until the byte after the line end is known too.
    while (end == bytes.npos || end + 1 == bytes.size()) {
      const size_t count = read(block, sizeof block);
      if (count == 0) break;
      bytes.append(block, count);
      // Searches just the new block, since the earlier ones held no line end.
      if (end == bytes.npos) end = bytes.find_first_of(kLineEnds, bytes.size() - count);
    }
    if (end != bytes.npos) {
      const std::string lineEnd = bytes.substr(end, 2);
      // Two equal bytes are two line ends, so LF LF advances by 1 and yields an empty line next.
      // From position 10, "ab" with CR LF has its end at 2 and gives 14.
      next = position + end + (lineEnd == "\r\n" || lineEnd == "\n\r" ? 2 : 1);
      bytes.resize(end);
    }
  }
  line = CTZStr::FromBytes(bytes, TZEncoding::kLanguage);
  return next;
}

void CQSFile::readStringVector(const CQSPathName& path, std::vector<CTZStr>& lines) {
  close();
  lines.clear();
  const OwnedFile file = OpenFile(path, QSFileMode::kRead);
  for (int64_t position = 0; position != kNoMoreLines;) {
    position = CQSFile(file.get()).readString(lines.emplace_back(), position);
  }
}

void CQSFile::writeStringVector(const CQSPathName& path, const std::vector<CTZStr>& lines,
                                bool append) {
  close();
  if (!path.isLocalPath()) RaiseHostError(kErrorFileWrite);
  const OwnedFile file = OpenFile(path, append ? QSFileMode::kWriteOrCreate : QSFileMode::kReplace);
  for (const CTZStr& line : lines) CQSFile(file.get()).appendString(line);
  if (!append) HostUtility_CommitFile(file.get());
}

void CQSFile::strChop(char* line) {
  const std::string_view bytes = TerminatedBytes(line);
  // Zeroes everything from the cut to the old terminator, so the buffer keeps its length.
  std::fill(line + Chopped(bytes).size(), line + bytes.size(), '\0');
}
