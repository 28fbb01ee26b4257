// A plug-in that asks for the private script context in its import step, before other plug-ins
// have been initialised. Those that register their context procedures later are warned of.
#include "plugin_entry.h"
#include "tezra/host/kernel.h"
#include "tezra/tzhft.h"

namespace {

QSBool Import() {
  const auto* tz = static_cast<const TZHFTTable*>(
      HostKernel_GetTable(HostKernel_AtomFromString(kTZHFTName), kTZHFTVersion));
  return tz && tz->TZGetPrivateContext();
}

}  // namespace

const PluginSteps kPluginSteps{"EarlyContext", Import};
