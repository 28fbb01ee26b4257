// The dialog manager as the rest of the host sees it.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "tezra/host/dialogs.h"

namespace host {

struct SuiteOffer {
  std::string_view name;
  int32_t version;
  const void* procedures;
};

// The suites of dialogs, items, lists, entries, notifiers, trackers and of running dialogs.
std::span<const SuiteOffer> DialogSuites();

// For the host's own dialogs, which are made without a layout.
WDGDialog AddDialog(std::unique_ptr<struct _t_WDGDialog> made);
// Shows the dialog, or answers it from the queue without widgets, until an item ends it.
WDGItemID RunDialog(WDGDialog dialog);

// Removes the item and its widget without telling its owner.
void ItemDestroyDirect(WDGItem item);

// The library that a plug-in was loaded from, whose resources hold what a sidecar lacks.
ResourceModule PluginLibrary(SuitePluginRef plugin);

}  // namespace host
