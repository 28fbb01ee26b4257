// The preferences window: one page at a time of those that plug-ins register, chosen from a list.
#include "viewer/preferences_window.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/report.h"
#include "gtk/dialog_manager.h"
#include "gtk/dialog_model.h"
#include "tezra/host/shell.h"
#include "tezra/unicode.h"

namespace host {
namespace {

// Keeps the page records that plug-ins register and shows them in one dialog, with a list on the
// left and a pane for the chosen page on the right. ShowPreferences builds the dialog and
// publishes its local state through s_window, where the callbacks ChoosePage and Confirm find it.
// A page is loaded when it is first chosen, then shown and hidden as the choice changes, and
// disposed of once the dialog has ended. Records are kept by pointer, so each must stay valid
// while it is registered or in use by the window.
std::vector<const QVPrefsPanelRec*>& Panels() {
  static auto& panels = *new std::vector<const QVPrefsPanelRec*>;
  return panels;
}

constexpr WDGItemID kPaneItem = WDGCode("pane");
constexpr WDGItemID kPagesItem = WDGCode("pags");
constexpr int32_t kMargin = 10;
constexpr int32_t kListWidth = 150;
constexpr int32_t kButtonWidth = 90;
constexpr int32_t kButtonHeight = 28;

// The loaded list decides which pages are validated, saved and disposed of; a page that was never
// chosen gets none of these calls.
struct Window {
  WDGDialog dialog = nullptr;
  std::vector<const QVPrefsPanelRec*> loaded;
  const QVPrefsPanelRec* shown = nullptr;
};

// Points to a local of ShowPreferences while the window is open and is null otherwise, which also
// keeps a second window from opening.
Window* s_window = nullptr;

void ShowPage(Window& window, const QVPrefsPanelRec* panel) {
  if (window.shown == panel) return;
  if (window.shown) window.shown->Hide(window.shown->clientData);
  window.shown = panel;
  if (std::ranges::find(window.loaded, panel) == window.loaded.end()) {
    // The pane must remain the first item that ShowPreferences adds.
    _t_WDGItem& pane = *window.dialog->items.front();
    // The page starts from an empty rectangle at the pane's top left corner, at first {170, 10,
    // 170, 10}.
    WDGRect bounds{pane.bounds.left, pane.bounds.top, pane.bounds.left, pane.bounds.top};
    panel->Load(panel->clientData, &pane, &bounds);
    window.loaded.push_back(panel);
  }
  panel->Show(panel->clientData);
}

// Every loaded page must accept before any is saved.
void Confirm(WDGItem item, WDGNotifier notifier) {
  if (std::string_view(notifier->type) != kWDGUserChanged) return;
  Window& window = *s_window;
  // One refusal returns before anything is saved and without ending the dialog, so the user can
  // correct the page.
  for (const QVPrefsPanelRec* panel : window.loaded) {
    if (!panel->Validate(panel->clientData)) return;
  }
  for (const QVPrefsPanelRec* panel : window.loaded) panel->SaveData(panel->clientData);
  item->dialog->ended = kWDGOKItem;
}

void ChoosePage(WDGItem list, WDGNotifier) {
  // The selection comes from the widget if there is one, and otherwise from the item's own field.
  const int32_t index = list->widget ? widgets::SelectedEntry(*list) : list->selected;
  // Entries are matched to pages by position. The upper bound matters too, since a page can be
  // unregistered while the list still has its entry.
  if (index >= 0 && static_cast<size_t>(index) < Panels().size()) {
    ShowPage(*s_window, Panels()[static_cast<size_t>(index)]);
  }
}

std::unique_ptr<_t_WDGItem> MakeItem(WDGItemID id, ItemKind kind, WDGRect bounds,
                                     std::u16string text = {}) {
  return std::make_unique<_t_WDGItem>(_t_WDGItem{
      .dialog = nullptr, .id = id, .kind = kind, .bounds = bounds, .text = std::move(text)});
}

}  // namespace

void HostShell_RegisterPrefsPanel(const QVPrefsPanelRec* panel) {
  Require(Deref(panel).size == sizeof *panel, "The page record has the wrong size.");
  Panels().push_back(panel);
}

// Removes every registration of this record, and does nothing if there is none.
void HostShell_UnregisterPrefsPanel(const QVPrefsPanelRec* panel) { std::erase(Panels(), panel); }

void ShowPreferences(void*) {
  if (s_window || Panels().empty()) return;
  Window window;
  s_window = &window;
  // The pane grows to the pages' size when they are loaded; the buttons sit under it.
  constexpr int32_t kPaneWidth = 470;
  constexpr int32_t kPaneHeight = 400;
  const int32_t paneLeft = 2 * kMargin + kListWidth;
  auto made = std::make_unique<_t_WDGDialog>();
  made->title = u"Preferences";
  // The order of the items counts: the pane is found as the first, the list as items[1] and the OK
  // button as items[2].
  made->items.push_back(
      MakeItem(kPaneItem, ItemKind::kGroup,
               {paneLeft, kMargin, paneLeft + kPaneWidth, kMargin + kPaneHeight}));
  made->items.push_back(MakeItem(kPagesItem, ItemKind::kList,
                                 {kMargin, kMargin, kMargin + kListWidth, kMargin + kPaneHeight}));
  // With these sizes the right edge is 640 and the buttons start at 420: OK spans 450 to 540,
  // Cancel 550 to 640, and the dialog measures 650 by 458.
  const int32_t right = paneLeft + kPaneWidth;
  const int32_t top = 2 * kMargin + kPaneHeight;
  made->items.push_back(MakeItem(kWDGOKItem, ItemKind::kDefault,
                                 {right - 2 * kButtonWidth - kMargin, top,
                                  right - kButtonWidth - kMargin, top + kButtonHeight},
                                 u"OK"));
  made->items.push_back(MakeItem(kWDGCancelItem, ItemKind::kCancel,
                                 {right - kButtonWidth, top, right, top + kButtonHeight},
                                 u"Cancel"));
  made->bounds = {0, 0, right + kMargin, top + kButtonHeight + kMargin};
  made->minWidth = made->bounds.right;
  made->minHeight = made->bounds.bottom;
  window.dialog = AddDialog(std::move(made));

  _t_WDGItem& list = *window.dialog->items[1];
  list.notify = ChoosePage;
  window.dialog->items[2]->notify = Confirm;
  const WDGListSuite* lists = nullptr;
  const WDGEntrySuite* entries = nullptr;
  HostSuites_GetAccessTable()->AcquireSuite(WDGListSuite::kName, WDGListSuite::kVersion,
                                            reinterpret_cast<const void**>(&lists));
  HostSuites_GetAccessTable()->AcquireSuite(WDGEntrySuite::kName, WDGEntrySuite::kVersion,
                                            reinterpret_cast<const void**>(&entries));
  // The entries must follow the order of Panels(), because ChoosePage uses the entry's index to
  // find the page.
  for (const QVPrefsPanelRec* panel : Panels()) {
    const WDGEntry entry = lists->InsertEntry(&list, -1);
    entries->SetTextW(entry, FromUtf8(panel->GetUIName(panel->clientData)).c_str());
  }
  entries->Select(lists->IndexEntry(&list, 0), true);
  TryAndReport([&] {
    // If selecting the entry has shown this page already, ShowPage returns at once.
    ShowPage(window, Panels().front());
    RunDialog(window.dialog);
  });
  // The pages are disposed of while the dialog and its pane still exist; the dialog is destroyed
  // last.
  for (const QVPrefsPanelRec* panel : window.loaded) panel->Dispose(panel->clientData);
  // A pointer left here would refer to a dead local and block the window from opening again.
  s_window = nullptr;
  TryAndReport([&] {
    const WDGDialogSuite* dialogs = nullptr;
    HostSuites_GetAccessTable()->AcquireSuite(WDGDialogSuite::kName, WDGDialogSuite::kVersion,
                                              reinterpret_cast<const void**>(&dialogs));
    dialogs->Destroy(window.dialog);
  });
}

}  // namespace host
