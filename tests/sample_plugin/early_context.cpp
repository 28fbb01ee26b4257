// A plug-in that asks for the private script context in its import step, before other plug-ins
// have been initialised. Those that register their context procedures later are warned of.
#include "tezra/host/kernel.h"
#include "tezra/plugin.h"
#include "tezra/tzhft.h"

namespace {

QSBool Import() {
  const auto* tz = static_cast<const TZHFTTable*>(
      HostKernel_GetTable(HostKernel_AtomFromString(kTZHFTName), kTZHFTVersion));
  return tz && tz->TZGetPrivateContext();
}

QSBool Handshake(uint32_t, PIHandshakeData* data) {
  data->extensionName = HostKernel_AtomFromString("EarlyContext");
  data->importReplaceAndRegister = Import;
  return true;
}

QSBool Setup(uint32_t, PISetupData* data) {
  gHostKernelHFT = static_cast<const HostKernelTable*>(data->kernel);
  data->handshake = Handshake;
  return true;
}

}  // namespace

QSBool PluginMain(uint32_t, uint32_t* clientVersion, PISetupProc* setup, void* const*) {
  *clientVersion = kHandshakeVersion;
  *setup = Setup;
  return true;
}
