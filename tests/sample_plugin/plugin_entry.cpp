// The entry of a plug-in: `PluginMain` hands the host the set-up, which keeps the kernel's table
// and hands over the handshake, which names the plug-in and its steps.
#include "plugin_entry.h"

#include "tezra/host/kernel.h"
#include "tezra/plugin.h"

namespace {

QSBool Handshake(uint32_t, PIHandshakeData* data) {
  data->extensionName = HostKernel_AtomFromString(kPluginSteps.name);
  data->importReplaceAndRegister = kPluginSteps.import;
  data->init = kPluginSteps.init;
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
