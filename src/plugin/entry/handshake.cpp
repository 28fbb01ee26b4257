// Where the host enters the plug-in: the handshake and the life-cycle callbacks.
#include <algorithm>

#include "foundation/extension.h"
#include "foundation/local_strings.h"
#include "foundation/unix/language.h"
#include "plugin/entry/document_notifications.h"
#include "plugin/entry/host_tables.h"
#include "plugin/entry/life_cycle.h"
#include "runtime/exported/table.h"
#include "tezra/plugin.h"
#include "ui/console/window.h"
#include "ui/views/command_bar.h"

namespace {

// Brings the plug-in up in steps that the host drives. PluginMain hands over PISetupSDK, which
// stores the kernel table and fetches the required tables before it hands over PIHandshake. The
// handshake names the plug-in and fills in the callbacks for exporting and importing tables, for
// starting and for unloading. A false answer from either step comes before its results are filled
// in.
QSBool TZExtensionReplaceAndRegister() {
  QFRegisterVisibleNotifications();
  return ImportSiblingHFTs();
}

QSBool PITezraInit() {
  JSInit();
  return true;
}

QSBool PITezraUnload() {
  // Comes first because it may still print a failed save to the console, whose window is destroyed
  // below.
  JSTerm();
  JSCommandBar::DestroyViews();
  DestroyConsoleWindow();
  mdTerm();
  ReleaseLocalStringSuites();
  return true;
}

QSBool PITezraInitProc() {
  mdCommonInit();
  return PITezraInit();
}

QSBool PITezraUnloadProc() { return PITezraUnload(); }

QSBool PIHandshake(uint32_t version, PIHandshakeData* data) {
  if (version != kHandshakeVersion) return false;
  data->extensionName = HostKernel_AtomFromString("Tezra");
  data->exportHFTs = MakeCallback(PITezraExportHFTs);
  data->importReplaceAndRegister = MakeCallback(TZExtensionReplaceAndRegister);
  data->init = MakeCallback(PITezraInitProc);
  data->unload = MakeCallback(PITezraUnloadProc);
  return true;
}

QSBool PISetupSDK(uint32_t version, PISetupData* data) {
  if (version != kHandshakeVersion || data->handshakeVersion != version) return false;
  gHostKernelVersion = data->handshakeVersion;
  // Must be set before AcquireRequiredHFTs, which fetches everything through the kernel table.
  gHostKernelHFT = static_cast<const HostKernelTable*>(data->kernel);
  gExtensionID = data->extensionID;
  if (!AcquireRequiredHFTs()) return false;
  data->handshake = MakeCallback(PIHandshake);
  return true;
}

}  // namespace

QSBool PluginMain(uint32_t hostVersion, uint32_t* clientVersion, PISetupProc* setup,
                  void* const* handle) {
  gHandle = *handle;
  *clientVersion = std::min(hostVersion, kHandshakeVersion);
  *setup = PISetupSDK;
  return true;
}
