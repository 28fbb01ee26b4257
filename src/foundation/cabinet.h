// Owning a host cabinet.
#pragma once

#include "foundation/host_error.h"
#include "tezra/host/data.h"
#include "tezra/owned.h"

using OwnedCabinet = Owned<QSCabinet, HostData_DestroyCabinet>;

// The bridges of the host-data classes: a host error leaves them as CQS::InternalException.
namespace CQS {

inline OwnedCabinet NewCabinet() {
  return OwnedCabinet(Bridged([] { return HostData_NewCabinet(); }));
}

inline OwnedCabinet CopyCabinet(QSCabinet cabinet) {
  return OwnedCabinet(Bridged([&] { return HostData_CopyCabinet(cabinet); }));
}

inline void DestroyCabinet(QSCabinet cabinet) {
  Bridged([&] { HostData_DestroyCabinet(cabinet); });
}

}  // namespace CQS
