// Holding and reading the host's streams.
#pragma once

#include <string>

#include "tezra/host/utility.h"
#include "tezra/owned.h"

using OwnedStream = Owned<QSStm, HostUtility_CloseStream>;

// What is left of a stream.
std::string ReadAll(QSStm stream);
