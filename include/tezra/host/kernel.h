// HostKernel: error frames, atoms, callbacks and the look-up of other tables.
#pragma once

#include "tezra/host/table.h"

// Called for an error raised inside its frame. It leaves by throwing and never returns.
using QSErrorHandler = void (*)();

// Any procedure, as it passes through MakeCallback.
using QSCallback = void (*)();

namespace CQS {

// What the host-data classes throw for a host error.
struct TEZRA_EXPORT InternalException {
  QSErrorCode code;
};

// Throws InternalException for the host error being handled. The host process itself provides it.
[[noreturn]] TEZRA_EXPORT void throwInternalException();

}  // namespace CQS

#define TEZRA_TABLE HostKernel
#define TEZRA_OPERATIONS "tezra/host/kernel.def"
#include "tezra/host/table.inc"
