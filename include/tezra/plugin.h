// How a host loads a plug-in. It calls PluginMain, the set-up procedure that this returns and the
// handshake procedure that that one returns; then the life-cycle callbacks, in their order here.
#pragma once

#include "tezra/types.h"

inline constexpr uint32_t kHandshakeVersion = 0x20000;

struct PIHandshakeData {
  QSAtom extensionName = kNullAtom;
  QSBool (*exportHFTs)() = nullptr;
  QSBool (*importReplaceAndRegister)() = nullptr;
  QSBool (*init)() = nullptr;
  QSBool (*unload)() = nullptr;
};
using PIHandshakeProc = QSBool (*)(uint32_t version, PIHandshakeData* data);

struct PISetupData {
  uint32_t handshakeVersion;
  QSExtension extensionID;
  HFT kernel;
  PIHandshakeProc handshake;  // Filled by the plug-in.
};
using PISetupProc = QSBool (*)(uint32_t version, PISetupData* data);

// `handle` points to the library's handle from dlopen.
extern "C" TEZRA_EXPORT QSBool PluginMain(uint32_t hostVersion, uint32_t* clientVersion,
                                          PISetupProc* setup, void* const* handle);
using PluginMainProc = decltype(&PluginMain);
