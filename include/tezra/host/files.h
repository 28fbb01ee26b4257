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
