// Builds each host table from the declarations of its operations.
#include "cli/own_tables.h"

#include "core/error.h"
#include "core/plugin_call.h"
#include "core/tables.h"
#include "tezra/host/application.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/capability.h"
#include "tezra/host/chroma.h"
#include "tezra/host/chroma_inner.h"
#include "tezra/host/content_builder.h"
#include "tezra/host/content_inspector.h"
#include "tezra/host/data.h"
#include "tezra/host/display_list.h"
#include "tezra/host/document.h"
#include "tezra/host/hyperlinks.h"
#include "tezra/host/indexer.h"
#include "tezra/host/indexer_inner.h"
#include "tezra/host/kernel.h"
#include "tezra/host/lookup.h"
#include "tezra/host/lookup_inner.h"
#include "tezra/host/media.h"
#include "tezra/host/messaging.h"
#include "tezra/host/network.h"
#include "tezra/host/objects.h"
#include "tezra/host/platform.h"
#include "tezra/host/platform_inner.h"
#include "tezra/host/shell.h"
#include "tezra/host/spatial.h"
#include "tezra/host/suites.h"
#include "tezra/host/tag_authoring.h"
#include "tezra/host/tag_browsing.h"
#include "tezra/host/typefaces.h"
#include "tezra/host/utility.h"
#include "tezra/host/views.h"
#include "tezra/host/web_capture.h"
#include "tezra/host/writing_systems.h"
#include "tezra/host/xmp.h"

namespace host {
namespace {

// The way into an operation from a plug-in. What a library throws leaves as a host error, so no
// operation needs a handler of its own.
template <auto Operation>
struct Entry;

// Matches a function pointer and deduces its result and parameter types, so that one template
// serves operations of differing signatures.
template <class Result, class... Parameters, Result (*Operation)(Parameters...)>
struct Entry<Operation> {
  // A static function with the same signature as the operation, so its address fits wherever the
  // operation's own would.
  static Result Call(Parameters... arguments) {
    // Declared outside the try block, so it is still in force while the handler below turns an
    // exception into a host error, and it ends however the call is left.
    const CallUnderWay entry(CallUnderWay::Into::kHost);
    try {
      return Operation(arguments...);
    } catch (const std::exception& exception) {
      Raise(exception);
    }
  }
};

// Fills the table of one type and enters it under a name and a version. Access is public unless
// the caller says otherwise.
template <class Table>
void Offer(const char* name, uint32_t version, TableAccess access = TableAccess::kPublic) {
  // The directory is given this object's address, so it must outlive the call; being static, it
  // lasts as long as the program. There is one for each table type, so offering a type twice would
  // refill and share the same object.
  static Table table;
  FillTable<Entry>(table);
  OfferTable(name, version, &table, access);
}

// Serves a table without entering it into the directory. The first call for a type builds it, and
// later calls return the same address.
template <class Table>
const Table* Filled() {
  // Filled as a local copy first, because the static is const and must be complete once
  // initialised. The language runs this initialiser once even if several threads arrive together.
  static const Table table = [] {
    Table filled;
    FillTable<Entry>(filled);
    return filled;
  }();
  return &table;
}

}  // namespace

// The view tables are reached through HostShell rather than the directory.
const HostBaseViewTable* HostShell_GetBaseViewTable() { return Filled<HostBaseViewTable>(); }
// As with the other getters here, the pointer is to static storage: the caller does not own it and
// may keep it while the program runs.
const HostContainerViewTable* HostShell_GetContainerViewTable() {
  return Filled<HostContainerViewTable>();
}
const HostTableContainerViewTable* HostShell_GetTableContainerViewTable() {
  return Filled<HostTableContainerViewTable>();
}
const HostStaticTextViewTable* HostShell_GetStaticTextViewTable() {
  return Filled<HostStaticTextViewTable>();
}
const HostPropertyButtonViewTable* HostShell_GetPropertyButtonViewTable() {
  return Filled<HostPropertyButtonViewTable>();
}
const HostComboBoxViewTable* HostShell_GetComboBoxViewTable() {
  return Filled<HostComboBoxViewTable>();
}

// StartApplication calls this before it loads any plug-in, so the tables are already in the
// directory when the first library comes in. A new table needs a line here, unless it is reached
// through another table as the view tables are.
void OfferOwnTables() {
  Offer<HostApplicationTable>("HostApplication", 0x80000);
  Offer<HostAuxiliaryTable>("HostAuxiliary", 0x80080001);
  Offer<HostCapabilityTable>("HostCapability", 1);
  Offer<HostChromaInnerTable>("HostChromaInner", 0x60000);
  Offer<HostChromaTable>("HostChroma", 0x80000);
  Offer<HostContentBuilderTable>("HostContentBuilder", 0x60000);
  Offer<HostContentInspectorTable>("HostContentInspector", 0x60000);
  Offer<HostDataTable>("HostData", 0x60000);
  Offer<HostDisplayListTable>("HostDisplayList", 0x60000);
  Offer<HostDocumentTable>("HostDocument", 0x80000);
  Offer<HostHyperlinksTable>("HostHyperlinks", 2);
  Offer<HostIndexerTable>("HostIndexer", 0x10000);
  Offer<HostIndexerInnerTable>("HostIndexerInner", 0x10000);
  Offer<HostKernelTable>("HostKernel", 0x60000);
  Offer<HostMediaTable>("HostMedia", 0x20000);
  Offer<HostLookupTable>("HostLookup", 0x10000);
  Offer<HostLookupInnerTable>("HostLookupInner", 0x10000);
  Offer<HostMessagingTable>("HostMessaging", 0x10000);
  Offer<HostNetworkTable>("HostNetwork", 0x81700);
  Offer<HostObjectsTable>("HostObjects", 0x60000);
  Offer<HostPlatformTable>("HostPlatform", 0x40001);
  // This table and HostShell are the two that are not public. The getters for the view tables
  // belong to HostShell, so a change of its access also affects the way to those.
  Offer<HostPlatformInnerTable>("HostPlatformInner", 0x70000, TableAccess::kAuxiliaryOnly);
  Offer<HostShellTable>("HostShell", 0x60000, TableAccess::kAuxiliaryOnly);
  Offer<HostSpatialTable>("HostSpatial", 0x80000);
  Offer<HostSuitesTable>("HostSuites", 0x50000);
  Offer<HostTagAuthoringTable>("HostTagAuthoring", 0x60000);
  Offer<HostTagBrowsingTable>("HostTagBrowsing", 0x60000);
  Offer<HostTypefacesTable>("HostTypefaces", 0x60000);
  Offer<HostUtilityTable>("HostUtility", 0x60000);
  Offer<HostWebCaptureTable>("HostWebCapture", 0x10000);
  // The one version taken from a named constant rather than written out here.
  Offer<HostWritingSystemsTable>("HostWritingSystems", kWritingSystemsVersion);
  Offer<HostXmpTable>("HostXmp", 0x80000);
}

}  // namespace host
