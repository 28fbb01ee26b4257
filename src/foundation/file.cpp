// Whole files, and text files line by line.
#include "foundation/file.h"

#include <algorithm>
#include <utility>

#include "foundation/host_error.h"
#include "tezra/unicode.h"

namespace {

constexpr std::string_view kLineEnds = "\r\n";

void WriteAll(QSFile file, std::string_view bytes) {
  if (HostUtility_WriteFile(file, bytes.data(), bytes.size()) != bytes.size()) {
    RaiseHostError(kErrorFileWrite);
  }
}

std::string_view Chopped(std::string_view line) {
  return line.substr(0, std::max<size_t>(line.find_last_not_of(kLineEnds) + 1, 1));
}

}  // namespace

OwnedFile OpenFile(const CQSPathName& path, QSFileMode mode) {
  QSFile file = nullptr;
  const QSErrorCode code = HostUtility_OpenFile(path.fileSys(), path.get(), mode, &file);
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
  close();
  file_ = OpenFile(path, mode).release();
}

void CQSFile::close() {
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
  return getEOF() == target.getEOF();
}

size_t CQSFile::appendString(const char* line) {
  const std::string bytes = std::string(Chopped(TerminatedBytes(line))) + '\n';
  setPos(getEOF());
  WriteAll(file_, bytes);
  return bytes.size();
}

void CQSFile::strChop(char* line) {
  const std::string_view bytes = TerminatedBytes(line);
  std::fill(line + Chopped(bytes).size(), line + bytes.size(), '\0');
}
