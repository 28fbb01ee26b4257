// The plug-in's identity in the host, and what it hands over under that identity.
#pragma once

#include "tezra/host/kernel.h"

// The library's handle and the extension id, both given during the handshake.
inline void* gHandle = nullptr;
inline QSExtension gExtensionID = nullptr;

template <class Function>
Function* MakeCallback(Function* procedure) {
  const auto untyped = reinterpret_cast<QSCallback>(procedure);
  return reinterpret_cast<Function*>(HostKernel_MakeCallback(gExtensionID, untyped));
}

// Fetches an optional table on first use; false when the host does not have it.
template <class Table>
bool EnsureTable(const Table*& table, const char* name, uint32_t version) {
  if (!table) {
    table =
        static_cast<const Table*>(HostKernel_GetTable(HostKernel_AtomFromString(name), version));
  }
  return table != nullptr;
}
