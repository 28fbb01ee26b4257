// The live records of the dialog manager, and what the files of its suites share.
#pragma once

#include <cstdint>
#include <utility>

#include "core/report.h"
#include "gtk/dialog_model.h"

namespace host {

// The records behind live handles; each raises for a handle that was destroyed or never made.
_t_WDGDialog& Live(WDGDialog dialog);
_t_WDGItem& Live(WDGItem item);
_t_WDGEntry& Live(WDGEntry entry);

// The entry's place in its list.
int32_t IndexOf(const _t_WDGEntry& entry);

inline bool IsEnding(ItemKind kind) {
  return kind == ItemKind::kDefault || kind == ItemKind::kCancel;
}

// Plug-ins' procedures catch their own errors; this keeps anything else out of GTK's frames.
template <class Work>
void CallPlugin(Work&& work) {
  TryAndReport(std::forward<Work>(work));
}

// The list box's selected entry, the first of several, or null.
WDGEntry ListGetActiveEntry(WDGItem list);
// The suites of list boxes and their entries.
const WDGListSuite& ListSuite();
const WDGEntrySuite& EntrySuite();

// Answers the dialog from the queue of answers, as a user without a display would.
void AnswerWithoutWidgets(_t_WDGDialog& dialog);

}  // namespace host
