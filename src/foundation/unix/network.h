// Network probes, exported for other plug-ins. Each answers 1 or, on any failure, 0.
#pragma once

#include "tezra/types.h"

inline constexpr size_t kDottedAddressSize = 16;

extern "C" {

// Writes the name's first IPv4 address, or an empty text. A timeout of 0 sets no limit.
TEZRA_EXPORT int32_t mdNetworkResolveHostname(const char* name, char address[kDottedAddressSize],
                                              uint32_t timeoutInSeconds);

// Whether a TCP connection to the dotted address is accepted in time.
TEZRA_EXPORT int32_t mdNetworkCanConnect(const char* address, uint16_t port,
                                         uint32_t timeoutInMilliseconds);
}
