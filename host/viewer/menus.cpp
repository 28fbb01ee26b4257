// The menu bar with the viewer's own menus, and the menus and items that plug-ins add to it.
#include "viewer/menus.h"

#include <algorithm>
#include <utility>

#include "core/encodings.h"
#include "core/path.h"
#include "core/text.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "tezra/host/shell.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"
#include "viewer/preferences_window.h"
#include "viewer/window.h"

struct _t_QVMenubar {
  std::vector<QVMenu> menus;
  std::vector<QVMenu> hidden;  // Not shown, but their items can still be run by name.
};

namespace host {
namespace {

constexpr char kSeparatorTitle[] = "-";

QVMenu MakeMenu(std::string title, std::string name) {
  return NewRecord(_t_QVMenu{.title = std::move(title), .name = std::move(name)});
}

QVMenuItem MakeItem(std::string title, const char* name, QVMenu submenu) {
  Require(!submenu || !Deref(submenu).parent, "The submenu belongs to another item already.");
  const QVMenuItem item = NewRecord(
      _t_QVMenuItem{.title = std::move(title), .name = name ? name : "", .submenu = submenu});
  if (submenu) {
    ++submenu->references;
    submenu->parent = item;
  }
  return item;
}

void Insert(QVMenu menu, QVMenuItem item, int32_t position) {
  Require(!Deref(item).menu, "The item is in a menu already.");
  auto& items = Deref(menu).items;
  const auto at = position == kPrependPosition ? 0
                  : position < 0 || std::cmp_greater(position, items.size())
                      ? items.size()
                      : static_cast<size_t>(position);
  items.insert(items.begin() + at, item);
  item->menu = menu;
  ++item->references;
  ++menu->references;
}

// The procedures of the viewer's own items.

void ReleasePath(QSPathName path) { HostUtility_ReleasePath(nullptr, path); }

// A file chosen in the open chooser opens as any document does that a script opens.
void OpenChosen(void*) {
  const QVFileDialogParams params{
      .filterDescription = "PDF files", .extension = "pdf", .title = "Open"};
  QSFileSys fileSys = nullptr;
  QSPathName chosen = nullptr;
  if (!HostApplication_ShowOpenFileDialog(&params, &fileSys, &chosen)) return;
  const Owned<QSPathName, ReleasePath> owned(chosen);
  OpenFileOrTell(PathOf(chosen), fileSys);
}

void CloseFront(void*) {
  if (const QVDoc window = ActiveWindow()) HostApplication_CloseDoc(window, /*noSave=*/false);
}

void CloseEvery(void*) {
  for (const QVDoc window : std::vector(Windows())) {
    if (IsOpen(window) && !HostApplication_CloseDoc(window, /*noSave=*/false)) return;
  }
}

QSBool HasWindow(void*) { return ActiveWindow() != nullptr; }

enum class Turn { kFirst, kPrevious, kNext, kLast };

template <Turn kTurn>
void TurnPage(void*) {
  const QVDoc window = ActiveWindow();
  if (!window) return;
  const QVPageView view = &window->view;
  const int32_t count = HostDocument_GetPageCount(window->doc);
  const int32_t page = CurrentPage(view);
  const int32_t target = kTurn == Turn::kFirst      ? 0
                         : kTurn == Turn::kPrevious ? page - 1
                         : kTurn == Turn::kNext     ? page + 1
                                                    : count - 1;
  if (target >= 0 && target < count && target != page) GoToPage(view, target);
}

void NextWindow(void*) {
  const auto& windows = Windows();
  const auto front = std::ranges::find(windows, ActiveWindow());
  if (front == windows.end()) return;
  BringToFront(std::next(front) == windows.end() ? windows.front() : *std::next(front));
}

void About(void*) {
  HostApplication_ShowSimpleAlert(AlertIcon::kNote,
                                  "tezra-host, a viewer of PDF files for the Tezra plug-in", "OK",
                                  nullptr, nullptr, /*beep=*/false);
}

struct StockItem {
  const char* name;
  const char* title;
  QVExecuteProc execute;
  QVComputeProc enabled;
};

struct StockMenu {
  const char* name;
  const char* title;
  std::vector<StockItem> items;
};

const StockMenu kStockMenus[] = {
    {"File",
     "&File",
     {{"Open", "&Open...", OpenChosen, nullptr},
      {kCloseItem, "&Close", CloseFront, HasWindow},
      {"CloseAll", "Close &All", CloseEvery, HasWindow}}},
    {"Edit", "&Edit", {{kPreferencesItem, "Pre&ferences...", ShowPreferences, nullptr}}},
    {"View",
     "&View",
     {{"FirstPage", "&First Page", TurnPage<Turn::kFirst>, HasWindow},
      {"PrevPage", "&Previous Page", TurnPage<Turn::kPrevious>, HasWindow},
      {"NextPage", "&Next Page", TurnPage<Turn::kNext>, HasWindow},
      {"LastPage", "&Last Page", TurnPage<Turn::kLast>, HasWindow}}},
    {"Advanced", "&Advanced", {{kEndAdvancedJavaScriptGroup, kSeparatorTitle, nullptr, nullptr}}},
    {"Window", "&Window", {{"NextWindow", "&Next Window", NextWindow, HasWindow}}},
    {"Help", "&Help", {{"About", "&About", About, nullptr}}},
};

_t_QVMenubar& Menubar() {
  static _t_QVMenubar& menubar = []() -> _t_QVMenubar& {
    auto& bar = *new _t_QVMenubar;
    for (const StockMenu& stock : kStockMenus) {
      const QVMenu menu = MakeMenu(stock.title, stock.name);
      menu->onMenubar = true;
      for (const StockItem& entry : stock.items) {
        const QVMenuItem item = MakeItem(entry.title, entry.name, nullptr);
        item->execute = {entry.execute};
        item->enabled = {entry.enabled};
        Insert(menu, item, kAppendPosition);
        --item->references;
      }
      bar.menus.push_back(menu);
    }
    return bar;
  }();
  return menubar;
}

template <class Found>
Found Search(QVMenu menu, std::string_view name) {
  if constexpr (std::is_same_v<Found, QVMenu>) {
    if (menu->name == name) return menu;
  }
  for (const QVMenuItem item : menu->items) {
    if constexpr (std::is_same_v<Found, QVMenuItem>) {
      if (item->name == name) return item;
    }
    if (item->submenu) {
      if (const Found found = Search<Found>(item->submenu, name)) return found;
    }
  }
  return nullptr;
}

template <class Found>
Found SearchMenubar(std::string_view name) {
  for (const auto* menus : {&Menubar().menus, &Menubar().hidden}) {
    for (const QVMenu menu : *menus) {
      if (const Found found = Search<Found>(menu, name)) return found;
    }
  }
  return nullptr;
}

// What a document's script may run through the menus: moving about and closing.
constexpr std::string_view kItemsForScripts[] = {kCloseItem, "FirstPage", "PrevPage",
                                                 "NextPage", "LastPage",  "NextWindow"};

template <class Record>
Record* Acquired(Record* record) {
  if (record) ++record->references;
  return record;
}

template <class Record>
void Release(Record* record) {
  Require(Deref(record).references > 0, "The record has been released too often.");
  --record->references;
}

}  // namespace

QVMenu FindMenu(std::string_view name) { return SearchMenubar<QVMenu>(name); }

QVMenuItem FindMenuItem(std::string_view name) { return SearchMenubar<QVMenuItem>(name); }

bool IsEnabled(QVMenuItem item) {
  const auto& [enabled, clientData] = Deref(item).enabled;
  return !enabled || enabled(clientData) != 0;
}

void PrepareMenu(QVMenu menu) {
  const auto& [update, clientData] = Deref(menu).update;
  if (update) update(menu, clientData);
}

QVMenubar HostApplication_GetMenubar() { return &Menubar(); }

int32_t HostApplication_CountMenus(QVMenubar menubar) { return Deref(menubar).menus.size(); }

QVMenu HostApplication_AcquireMenuAt(QVMenubar menubar, int32_t index) {
  const auto& menus = Deref(menubar).menus;
  return index >= 0 && std::cmp_less(index, menus.size()) ? Acquired(menus[index]) : nullptr;
}

QVMenu HostApplication_AcquireMenuByName(QVMenubar menubar, const char* name) {
  Deref(menubar);
  return Acquired(FindMenu(RequireText(name)));
}

QVMenuItem HostApplication_AcquireMenuItemByName(QVMenubar menubar, const char* name) {
  Deref(menubar);
  return Acquired(FindMenuItem(RequireText(name)));
}

QVMenu HostApplication_NewMenu(const char* title, const char* name, QSExtension) {
  return MakeMenu(title ? title : "", name ? name : "");
}

QVMenu HostApplication_NewMenuWithText(QSConstText title, const char* name, QSExtension) {
  return MakeMenu(Utf8Of(title), name ? name : "");
}

QVMenu HostApplication_AcquireMenu(QVMenu menu) { return Acquired(&Deref(menu)); }

void HostApplication_ReleaseMenu(QVMenu menu) { Release(menu); }

QSAtom HostApplication_GetMenuName(QVMenu menu) {
  return HostKernel_AtomFromString(Deref(menu).name.c_str());
}

QVMenuItem HostApplication_GetParentMenuItem(QVMenu menu) { return Deref(menu).parent; }

int32_t HostApplication_CountMenuItems(QVMenu menu) { return Deref(menu).items.size(); }

QVMenuItem HostApplication_AcquireMenuItemAt(QVMenu menu, int32_t index) {
  const auto& items = Deref(menu).items;
  return index >= 0 && std::cmp_less(index, items.size()) ? Acquired(items[index]) : nullptr;
}

QVMenuItem HostApplication_NewMenuItem(const char* title, const char* name, QVMenu submenu,
                                       bool longMenusOnly, char shortcut, int16_t flags,
                                       QVIcon icon, QSExtension) {
  const std::string text = title ? title : name ? name : "";
  const QVMenuItem item =
      MakeItem(text, text == kSeparatorTitle && !name ? kSeparatorTitle : name, submenu);
  item->longMenusOnly = longMenusOnly;
  item->shortcut = shortcut;
  item->flags = flags;
  item->icon = icon;
  return item;
}

QVMenuItem HostApplication_NewMenuItemWithText(QSConstText title, const char* name, QVMenu submenu,
                                               bool longMenusOnly, char shortcut, int16_t flags,
                                               QVIcon icon, QSExtension owner) {
  return HostApplication_NewMenuItem(Utf8Of(title).c_str(), name, submenu, longMenusOnly, shortcut,
                                     flags, icon, owner);
}

QVMenuItem HostApplication_AcquireMenuItem(QVMenuItem item) { return Acquired(&Deref(item)); }

void HostApplication_ReleaseMenuItem(QVMenuItem item) { Release(item); }

void HostApplication_AddMenuItem(QVMenu menu, QVMenuItem item, int32_t position) {
  Insert(menu, item, position);
}

void HostApplication_RemoveMenuItem(QVMenuItem item) {
  const QVMenu menu = Deref(item).menu;
  if (!menu) return;
  std::erase(menu->items, item);
  item->menu = nullptr;
  --item->references;
  --menu->references;
  if (const auto& [removed, clientData] = item->removed; removed) removed(clientData);
}

const char* HostApplication_GetMenuItemName(QVMenuItem item) { return Deref(item).name.c_str(); }

QVMenu HostApplication_GetMenuItemMenu(QVMenuItem item) { return Deref(item).menu; }

int32_t HostApplication_GetMenuItemIndex(QVMenuItem item) {
  const QVMenu menu = Deref(item).menu;
  if (!menu) return -1;
  return std::ranges::find(menu->items, item) - menu->items.begin();
}

QVMenu HostApplication_AcquireSubmenu(QVMenuItem item) { return Acquired(Deref(item).submenu); }

void HostApplication_SetMenuItemExecuteProc(QVMenuItem item, QVExecuteProc execute,
                                            void* clientData) {
  Deref(item).execute = {execute, clientData};
}

void HostApplication_SetMenuItemComputeEnabledProc(QVMenuItem item, QVComputeProc enabled,
                                                   void* clientData) {
  Deref(item).enabled = {enabled, clientData};
}

void HostApplication_SetMenuItemComputeMarkedProc(QVMenuItem item, QVComputeProc marked,
                                                  void* clientData) {
  Deref(item).marked = {marked, clientData};
}

void HostApplication_SetMenuItemExtraProc(QVMenuItem item, QVExecuteProc removed,
                                          void* clientData) {
  Deref(item).removed = {removed, clientData};
}

void HostApplication_ExecuteMenuItem(QVMenuItem item) {
  const auto& [execute, clientData] = Deref(item).execute;
  if (!item->submenu && execute && IsEnabled(item)) execute(clientData);
}

void HostApplication_AddHiddenMenu(QVMenubar menubar, QVMenu menu) {
  auto& hidden = Deref(menubar).hidden;
  if (std::ranges::find(hidden, &Deref(menu)) != hidden.end()) return;
  hidden.push_back(menu);
  ++menu->references;
}

void HostApplication_RemoveMenu(QVMenubar menubar, QVMenu menu) {
  auto& menus = Deref(menubar).menus;
  const auto found = std::ranges::find(menus, &Deref(menu));
  if (found == menus.end()) return;
  menus.erase(found);
  menu->onMenubar = false;
}

bool HostApplication_IsMenuHidden(QVMenu menu) {
  const auto& hidden = Menubar().hidden;
  return std::ranges::find(hidden, &Deref(menu)) != hidden.end();
}

bool HostApplication_IsMenuItemListable(QVMenuItem item) {
  return Deref(item).title != kSeparatorTitle;
}

void HostShell_ExecuteMenuItemForScript(QVMenuItem item) {
  if (std::ranges::find(kItemsForScripts, Deref(item).name) == std::end(kItemsForScripts)) {
    Raise(kErrorGeneral, "A script may not choose the menu item " + item->name + ".");
  }
  HostApplication_ExecuteMenuItem(item);
}

void HostShell_SetMenuUpdateProc(QVMenu menu, QVMenuUpdateProc update, void* clientData) {
  Deref(menu).update = {update, clientData};
}

}  // namespace host
