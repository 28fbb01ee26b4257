// The records and codes of the host's files, paths and streams.
#pragma once

#include "tezra/errors.h"
#include "tezra/types.h"

inline constexpr QSErrorCode kErrorFileGeneral = MakeErrorCode(ErrorSystem::kFile, 1);
inline constexpr QSErrorCode kErrorFileNotFound = MakeErrorCode(ErrorSystem::kFile, 2);
inline constexpr QSErrorCode kErrorFileAccessDenied = MakeErrorCode(ErrorSystem::kFile, 3);
inline constexpr QSErrorCode kErrorFileExists = MakeErrorCode(ErrorSystem::kFile, 4);
inline constexpr QSErrorCode kErrorDiskFull = MakeErrorCode(ErrorSystem::kFile, 5);
inline constexpr QSErrorCode kErrorFileRead = MakeErrorCode(ErrorSystem::kFile, 7);
inline constexpr QSErrorCode kErrorFileWrite = MakeErrorCode(ErrorSystem::kFile, 8);
inline constexpr QSErrorCode kErrorEndOfFile = MakeErrorCode(ErrorSystem::kFile, 9);

using QSFolderIterator = struct _t_QSFolderIterator*;
using QSPlatformPath = struct _t_QSPlatformPath*;

enum class QSFileMode : uint16_t {
  kRead = 1,
  // These two allow reading as well, and keep the bytes that the file has.
  kWrite = 2,
  kWriteOrCreate = 6,
  // Starts empty. The file at the path, if there is one, is untouched until HostUtility_CommitFile.
  kReplace = 14,
};

enum class QSFileSysItemType : uint16_t { kFile = 0, kFolder = 1, kOther = 2 };

struct _t_QSFileSysItemProps {
  size_t size = sizeof(_t_QSFileSysItemProps);
  bool exists = false;
  QSFileSysItemType type = QSFileSysItemType::kFile;
};
using QSFileSysItemProps = _t_QSFileSysItemProps;

// What a file dialog offers: files of one extension, described for the user.
struct QVFileDialogParams {
  size_t size = sizeof(QVFileDialogParams);
  QSFileSys fileSys = nullptr;         // Where it starts; null for the default.
  QSConstText initialName = nullptr;   // May be null.
  const char* filterDescription = "";  // UTF-8.
  const char* extension = "";          // Without its dot.
  const char* title = "";              // UTF-8; empty for the viewer's own.
};

enum class QVSpecialCategory : int32_t { kUser = 0, kApplication = 1 };

enum class QVSpecialFolder : int32_t {
  kRoot = 0,
  kEBooks = 1,
  kPreferences = 2,
  kSequences = 3,
  kDocuments = 4,
  kJavaScript = 5,
  kStamps = 6,
  kDictionaries = 7,
  kPlugIns = 8,
  kSuitePlugIns = 9,
  kHelp = 10,
  kTemp = 11,
  kMessages = 12,
  kResource = 13,
  kUpdate = 14,
};

// What a stream's procedure answers when it fails; reading or writing the stream then raises.
inline constexpr size_t kStreamProcFailed = SIZE_MAX;

// Both answer how many of the `size` bytes they moved. A read answers 0 at the end.
using QSStmReadProc = size_t (*)(char* buffer, size_t size, void* clientData);
using QSStmWriteProc = size_t (*)(const char* bytes, size_t size, void* clientData);
// Called once, when the stream is closed.
using QSStmDestroyProc = void (*)(void* clientData);

// The procedures behind a stream of a plug-in's own. Any of them may be null.
struct QSStmHandler {
  size_t size = sizeof(QSStmHandler);
  QSStmReadProc read = nullptr;
  QSStmWriteProc write = nullptr;
  QSStmDestroyProc destroy = nullptr;
};
