// Host error codes: the error system in bits 16 to 23, the error within it in bits 0 to 15.
#pragma once

#include <cstdint>

using QSErrorCode = int32_t;

enum class ErrorSystem : uint8_t {
  kGeneral = 0,
  kObjects = 1,
  kDocument = 3,
  kViewer = 6,
  kFile = 10,
};

constexpr QSErrorCode MakeErrorCode(ErrorSystem system, uint16_t number) {
  return 0x40000000 | static_cast<int32_t>(system) << 16 | number;
}
constexpr ErrorSystem ErrorSystemOf(QSErrorCode code) {
  return static_cast<ErrorSystem>(code >> 16 & 0xFF);
}
constexpr uint16_t ErrorNumberOf(QSErrorCode code) { return code & 0xFFFF; }

inline constexpr QSErrorCode kNoError = 0;

// The bare number that a failed allocation raises; it means the same as kErrorNoMemory.
inline constexpr QSErrorCode kErrorOutOfMemory = 2;

inline constexpr QSErrorCode kErrorGeneral = MakeErrorCode(ErrorSystem::kGeneral, 1);
inline constexpr QSErrorCode kErrorNoMemory = MakeErrorCode(ErrorSystem::kGeneral, 2);
inline constexpr QSErrorCode kErrorBadParameter = MakeErrorCode(ErrorSystem::kGeneral, 3);
inline constexpr QSErrorCode kErrorNotImplemented = MakeErrorCode(ErrorSystem::kGeneral, 9);
inline constexpr QSErrorCode kErrorTooManyAtoms = MakeErrorCode(ErrorSystem::kGeneral, 10);

// A library that the host relies on failed; the message tells how.
inline constexpr QSErrorCode kErrorLibrary = MakeErrorCode(ErrorSystem::kGeneral, 11);

inline constexpr QSErrorCode kErrorWrongObjectType = MakeErrorCode(ErrorSystem::kObjects, 1);
inline constexpr QSErrorCode kErrorDocumentClosed = MakeErrorCode(ErrorSystem::kObjects, 2);
inline constexpr QSErrorCode kErrorForeignObject = MakeErrorCode(ErrorSystem::kObjects, 3);
inline constexpr QSErrorCode kErrorNestedTooDeeply = MakeErrorCode(ErrorSystem::kObjects, 4);
inline constexpr QSErrorCode kErrorDamagedDocument = MakeErrorCode(ErrorSystem::kObjects, 5);
inline constexpr QSErrorCode kErrorWrongPassword = MakeErrorCode(ErrorSystem::kObjects, 6);
