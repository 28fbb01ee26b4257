// The types of the errors that scripts see.
#pragma once

#include <cstdint>

// Other plug-ins pass these by number.
enum class TZErrorType : int32_t {
  kRange = 0,
  kType = 1,
  kReference = 2,
  kMissingArg = 3,
  kNumberOfArgs = 4,
  kInvalidArgs = 5,
  kInvalidGet = 6,
  kInvalidSet = 7,
  kOutOfMemory = 8,
  kNotSupported = 9,
  kNotSupportedHFT = 10,
  kNotAllowed = 11,
  kRaise = 12,
  kDeadObject = 13,
  kGeneral = 14,
  kHelp = 15,
};
