// The viewer's report of long work, and the user's way to stop it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tezra/errors.h"
#include "tezra/types.h"

// Raised by an operation that the user stopped through its cancel procedure.
inline constexpr QSErrorCode kErrorCancelled = MakeErrorCode(ErrorSystem::kGeneral, 12);

// Procedures of a progress bar; each takes the client data that came with the table.
struct ProgressMonitor {
  size_t size = sizeof(ProgressMonitor);
  void (*beginOperation)(void* clientData) = nullptr;
  void (*endOperation)(void* clientData) = nullptr;
  void (*setDuration)(int32_t duration, void* clientData) = nullptr;
  void (*setCurrentValue)(int32_t value, void* clientData) = nullptr;
  int32_t (*getDuration)(void* clientData) = nullptr;
  int32_t (*getCurrentValue)(void* clientData) = nullptr;
  void (*setText)(QSConstText text, void* clientData) = nullptr;
};

// Whether the user has asked to stop.
using CancelProc = bool (*)(void* clientData);
