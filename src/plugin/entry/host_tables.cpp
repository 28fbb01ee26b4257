// Which host tables are fetched, in which order and at which versions.
#include "plugin/entry/host_tables.h"

#include "tezra/host/application.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/capability.h"
#include "tezra/host/content_builder.h"
#include "tezra/host/content_inspector.h"
#include "tezra/host/data.h"
#include "tezra/host/display_list.h"
#include "tezra/host/document.h"
#include "tezra/host/fields.h"
#include "tezra/host/hyperlinks.h"
#include "tezra/host/kernel.h"
#include "tezra/host/messaging.h"
#include "tezra/host/network.h"
#include "tezra/host/objects.h"
#include "tezra/host/platform.h"
#include "tezra/host/platform_inner.h"
#include "tezra/host/sealing_inner.h"
#include "tezra/host/shell.h"
#include "tezra/host/spatial.h"
#include "tezra/host/suites.h"
#include "tezra/host/tag_authoring.h"
#include "tezra/host/tag_browsing.h"
#include "tezra/host/typefaces.h"
#include "tezra/host/utility.h"
#include "tezra/host/web_capture.h"
#include "tezra/host/xmp.h"

namespace {

// From this version of HostUtility on, the host tells the version of a table.
constexpr uint32_t kVersionQueryVersion = 0x60000;

// What an older host is asked for instead, newest first.
constexpr uint32_t kFallbackVersions[] = {0x50001, 0x50000, 0x40005, 0x40000,
                                          0x20003, 0x20002, 0x20001};

// Writes the version and the table even on failure, so a failed request replaces whatever the
// globals held before.
template <class Table>
bool Request(const char* name, uint32_t minimumVersion, uint32_t& version, const Table*& table) {
  HFT found = nullptr;
  const bool obtained = GetRequestedHFT(name, minimumVersion, &version, &found);
  table = static_cast<const Table*>(found);
  return obtained;
}

// Stores the answer even when it is null.
template <class Table>
bool Import(HFT (*getTable)(QSAtom, uint32_t), const char* name, uint32_t version,
            const Table*& table) {
  table = static_cast<const Table*>(getTable(HostKernel_AtomFromString(name), version));
  return table != nullptr;
}

}  // namespace

// Works in one of two ways. A HostUtility of 0x60000 or later lets one call ask for the minimum
// and then read the version obtained. Otherwise the fallback versions are tried one by one.
bool GetRequestedHFT(const char* name, uint32_t minimumVersion, uint32_t* version, HFT* table) {
  const QSAtom atom = HostKernel_AtomFromString(name);
  if (gHostUtilityVersion >= kVersionQueryVersion) {
    *table = HostKernel_GetTable(atom, minimumVersion);
    *version = *table ? HostUtility_GetTableVersion(*table) : kUnknownTableVersion;
    // A null table counts as unknown and goes on to the fallback list, while a version of 0 ends
    // the search as a failure.
    if (*version != kUnknownTableVersion) return *version != 0;
  }
  // For a minimum of 0x40001 this asks for 0x50001, 0x50000 and 0x40005, then stops at 0x40000.
  // For 0x60000 the first candidate is already too old, so nothing is asked.
  for (const uint32_t candidate : kFallbackVersions) {
    if (candidate < minimumVersion) break;
    *table = HostKernel_GetTable(atom, candidate);
    *version = candidate;
    if (*table) return true;
  }
  *table = nullptr;
  *version = 0;
  return false;
}

bool AcquireRequiredHFTs() {
  // GetRequestedHFT chooses its way by gHostUtilityVersion, so this direct import has to settle it
  // before the first REQUEST. A 0 sends the requests to the fallback list.
  const bool tellsVersions =
      Import(HostKernel_GetTable, "HostUtility", kVersionQueryVersion, gHostUtilityHFT);
  gHostUtilityVersion = tellsVersions ? HostUtility_GetTableVersion(gHostUtilityHFT) : 0;

// REQUEST(HostData, 0x50000) asks for "HostData" and fills gHostDataVersion and gHostDataHFT.
#define REQUEST(Table, minimum) Request(#Table, minimum, g##Table##Version, g##Table##HFT)
  // The chain stops at the first table that is missing, and the globals of those after it stay as
  // they were.
  const bool complete = REQUEST(HostUtility, 0x50000) &&           //
                        REQUEST(HostKernel, 0x50000) &&            //
                        REQUEST(HostObjects, 0x50000) &&           //
                        REQUEST(HostDocument, 0x60000) &&          //
                        REQUEST(HostContentBuilder, 0x60000) &&    //
                        REQUEST(HostContentInspector, 0x60000) &&  //
                        REQUEST(HostTypefaces, 0x40000) &&         //
                        REQUEST(HostDisplayList, 0x60000) &&       //
                        REQUEST(HostApplication, 0x60000) &&       //
                        REQUEST(HostTagAuthoring, 0x60000) &&      //
                        REQUEST(HostTagBrowsing, 0x60000) &&       //
                        REQUEST(HostPlatform, 0x40001) &&          //
                        REQUEST(HostData, 0x50000) &&              //
                        REQUEST(HostSuites, 0x50000);
  // Optional: its result does not count towards the answer.
  if (complete) REQUEST(HostXmp, 0x60000);
#undef REQUEST
  return complete;
}

bool ImportSiblingHFTs() {
// Unlike REQUEST this sets no version global, so the versions that are needed are assigned by
// hand.
#define IMPORT(Through, Table, version) Import(Through##_GetTable, #Table, version, g##Table##HFT)
  // HostWebCapture is asked for only when HostNetwork was found, and neither is required.
  if (IMPORT(HostKernel, HostNetwork, 0x81700)) IMPORT(HostKernel, HostWebCapture, 0x10000);
  IMPORT(HostKernel, HostHyperlinks, 2);
  IMPORT(HostKernel, HostFields, 0x10002);
  IMPORT(HostKernel, HostMessaging, 0x10000);

  gHostAuxiliaryVersion = 0x80080001;
  // Has to precede the imports below that go through HostAuxiliary_GetTable.
  if (!IMPORT(HostKernel, HostAuxiliary, gHostAuxiliaryVersion)) return false;
  if (IMPORT(HostKernel, HostXmp, 0x80000)) gHostXmpVersion = 0x80000;

  gHostShellVersion = 0x60000;
  if (!IMPORT(HostAuxiliary, HostShell, gHostShellVersion)) return false;
  if (!IMPORT(HostAuxiliary, HostAuxiliary, gHostAuxiliaryVersion)) return false;
  // This and the next import replace the tables that AcquireRequiredHFTs fetched under the same
  // names.
  if (!IMPORT(HostAuxiliary, HostDocument, 0x80000)) return false;
  if (!IMPORT(HostAuxiliary, HostApplication, 0x80000)) return false;

  // The next three may be missing; only HostPlatformInner decides the final answer.
  IMPORT(HostKernel, HostSpatial, 0x80000);
  IMPORT(HostKernel, HostCapability, 1);
  IMPORT(HostKernel, HostSealingInner, 1);
  return IMPORT(HostAuxiliary, HostPlatformInner, 0x70000);
#undef IMPORT
}
