// Reading and writing files through the host. Every failure raises a host error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/path_name.h"
#include "foundation/str_class.h"
#include "foundation/stream.h"

using OwnedFile = Owned<QSFile, HostUtility_CloseFile>;

OwnedFile OpenFile(const CQSPathName& path, QSFileMode mode);

std::string ReadWholeFile(const CQSPathName& path);

// The file then holds exactly these bytes; after a failure, exactly its old ones.
void ReplaceWholeFile(const CQSPathName& path, std::string_view bytes);

// A view of an open file. It may wrap another owner's, such as a document's, so it never closes the
// file by itself; where the file is yours, hold it in an OwnedFile.
class CQSFile {
 public:
  static constexpr int64_t kNoMoreLines = -1;

  explicit CQSFile(QSFile file = nullptr) : file_(file) {}

  // Null when closed.
  QSFile get() const { return file_; }
  CQSPathName getPath() const { return CQSPathName(*this); }

  // All four first close the file that is open.
  void open(const CQSPathName& path, QSFileMode mode);
  void close();
  bool remove(const CQSPathName& path);
  bool setTypeAndCreator(const CQSPathName& path, uint32_t type, uint32_t creator);

  int64_t getPos() const { return HostUtility_GetFilePos(file_); }
  // Moves there, and then raises kErrorEndOfFile if that is beyond the end.
  void setPos(int64_t position);
  int64_t getEOF() const { return HostUtility_GetFileEOF(file_); }
  void setEOF(int64_t size) { HostUtility_SetFileEOF(file_, size); }
  void flush() { HostUtility_FlushFile(file_); }

  // Both answer the bytes moved.
  size_t read(char* buffer, size_t size) { return HostUtility_ReadFile(file_, buffer, size); }
  size_t write(const char* bytes, size_t size) { return HostUtility_WriteFile(file_, bytes, size); }
  OwnedStream streamReadOpen() { return OwnedStream(HostUtility_OpenFileReadStream(file_)); }

  // Makes the target's bytes this file's. False when either is closed or the copy is incomplete.
  bool copyFile(CQSFile& target);

  // Adds a line at the end, with one LF in place of its own line ends. Answers the bytes added.
  size_t appendString(std::string_view line);
  size_t appendString(const CTZStr& line);

  // Reads the line at a position, which ends in CR, LF, CR LF or LF CR. Answers where the next one
  // starts, or kNoMoreLines when the file ended first.
  int64_t readString(CTZStr& line, int64_t position);

  // These two close the file that is open and leave none open. The last line read is what follows
  // the last line end, and so is often empty. A path that is not local cannot be written.
  void readStringVector(const CQSPathName& path, std::vector<CTZStr>& lines);
  void writeStringVector(const CQSPathName& path, const std::vector<CTZStr>& lines, bool append);

  // Cuts the line ends off a string, but never its first byte.
  static void strChop(char* line);

 private:
  QSFile file_;
};
