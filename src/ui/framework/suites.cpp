// Acquiring the dialog manager's suites by name and version.
#include "ui/framework/suites.h"

#include <utility>

#include "foundation/notifications.h"
#include "tezra/host/suites.h"

namespace {

// Fetches the host's dialog suites on first use and answers them through one small getter per
// suite. Each row of g_SuitesInfoArray ties a suite's name and version to the static pointer that
// its getter reads, so acquiring and releasing are loops over one table. The first getter to find
// its pointer null has the whole table acquired, not just its own suite. The unload notification,
// registered in that same pass, leads to ReleaseWDGSuites, which nulls the pointers again.
struct SuiteRow {
  const char* name;
  int32_t version;
  const void** pointer;
  bool acquired = false;
};

const WDGDialogSuite* s_dialog = nullptr;
const WDGItemSuite* s_item = nullptr;
const WDGListSuite* s_list = nullptr;
const WDGEntrySuite* s_entry = nullptr;
const WDGImageSuite* s_image = nullptr;
const WDGDrawerSuite* s_drawer = nullptr;
const WDGHierarchyListSuite* s_hierarchyList = nullptr;
const WDGListEntrySuite* s_listEntry = nullptr;
const WDGNotifierSuite* s_notifier = nullptr;
const WDGTrackerSuite* s_tracker = nullptr;
const WDGUITConversionSuite* s_conversion = nullptr;

template <class Suite>
SuiteRow Row(const Suite*& pointer) {
  // The cast lets one table hold the addresses of pointers to different suite types.
  return {Suite::kName, Suite::kVersion, reinterpret_cast<const void**>(&pointer)};
}

// The suites that the dialogs use; a host that lacks one leaves it null.
SuiteRow g_SuitesInfoArray[] = {
    Row(s_dialog),        Row(s_item),      Row(s_list),       Row(s_entry),
    Row(s_image),         Row(s_drawer),    Row(s_notifier),   Row(s_tracker),
    Row(s_hierarchyList), Row(s_listEntry), Row(s_conversion),
};

// Says that acquisition was tried, not that it succeeded. Releasing leaves it set, so a getter
// called after that answers null instead of asking the host again.
bool gWDGSuitesAcquired = false;

void SuitesWillUnload(void*) { ReleaseWDGSuites(); }

template <class Suite>
const Suite* Cached(const Suite* const& pointer) {
  // The parameter is a reference to the static pointer, so the return below sees what the
  // acquisition has just stored.
  if (!pointer) AcquireWDGSuitesFromCQorvWDGDialog();
  return pointer;
}

}  // namespace

void AcquireWDGSuitesFromCQorvWDGDialog() {
  if (std::exchange(gWDGSuitesAcquired, true)) return;
  const SuiteAccessTable* access = HostSuites_GetAccessTable();
  if (access) {
    for (SuiteRow& row : g_SuitesInfoArray) {
      if (row.acquired) continue;
      access->AcquireSuite(row.name, row.version, row.pointer);
      row.acquired = *row.pointer != nullptr;
    }
  }
  RegisterNotification<Notification::kSuitesWillUnload>(SuitesWillUnload, nullptr);
}

void ReleaseWDGSuites() {
  const SuiteAccessTable* access = HostSuites_GetAccessTable();
  for (SuiteRow& row : g_SuitesInfoArray) {
    // Only rows that got a suite are handed back; the pointers are cleared either way.
    if (row.acquired && access) access->ReleaseSuite(row.name, row.version);
    *row.pointer = nullptr;
    row.acquired = false;
  }
}

const WDGDialogSuite* getWDGDialog() { return Cached(s_dialog); }
const WDGItemSuite* getWDGItem() { return Cached(s_item); }
const WDGListSuite* getWDGList() { return Cached(s_list); }
const WDGEntrySuite* getWDGEntry() { return Cached(s_entry); }
const WDGImageSuite* getWDGImage() { return Cached(s_image); }
const WDGDrawerSuite* getWDGDrawer() { return Cached(s_drawer); }
const WDGHierarchyListSuite* getWDGHierarchyList() { return Cached(s_hierarchyList); }
const WDGListEntrySuite* getWDGListEntry() { return Cached(s_listEntry); }
const WDGNotifierSuite* getWDGNotifier() { return Cached(s_notifier); }
const WDGTrackerSuite* getWDGTracker() { return Cached(s_tracker); }
const WDGUITConversionSuite* getWDGUITConversionSuite() { return Cached(s_conversion); }
