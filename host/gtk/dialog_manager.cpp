// The dialog manager's suites: dialogs made from plug-ins' layouts, run with widgets under a
// display, and without one answered from the queue of answers.
#include "gtk/dialog_manager.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "core/error.h"
#include "core/report.h"
#include "core/resources.h"
#include "gtk/dialog_model.h"
#include "gtk/gui.h"
#include "tezra/unicode.h"
#include "viewer/answers.h"
#include "viewer/modal.h"

namespace host {
namespace {

// Dialogs made and not yet destroyed, so that a stale handle is refused.
std::vector<std::unique_ptr<_t_WDGDialog>>& Dialogs() {
  static auto& dialogs = *new std::vector<std::unique_ptr<_t_WDGDialog>>;
  return dialogs;
}

_t_WDGDialog& Live(WDGDialog dialog) {
  const auto& dialogs = Dialogs();
  const auto found = std::ranges::find(dialogs, dialog, &std::unique_ptr<_t_WDGDialog>::get);
  Require(found != dialogs.end(), "The dialog does not exist.");
  return *dialog;
}

_t_WDGItem& Live(WDGItem item) {
  _t_WDGDialog& dialog = Live(Deref(item).dialog);
  const auto found = std::ranges::find(dialog.items, item, &std::unique_ptr<_t_WDGItem>::get);
  Require(found != dialog.items.end(), "The item does not exist.");
  return *item;
}

_t_WDGEntry& Live(WDGEntry entry) {
  _t_WDGItem& list = Live(Deref(entry).list);
  const auto found = std::ranges::find(list.entries, entry, &std::unique_ptr<_t_WDGEntry>::get);
  Require(found != list.entries.end(), "The entry does not exist.");
  return *entry;
}

bool Exists(WDGDialog dialog, WDGItem item) {
  const auto& dialogs = Dialogs();
  if (std::ranges::find(dialogs, dialog, &std::unique_ptr<_t_WDGDialog>::get) == dialogs.end()) {
    return false;
  }
  return std::ranges::find(dialog->items, item, &std::unique_ptr<_t_WDGItem>::get) !=
         dialog->items.end();
}

int32_t IndexOf(const _t_WDGEntry& entry) {
  const auto& entries = entry.list->entries;
  const auto found = std::ranges::find(entries, &entry, &std::unique_ptr<_t_WDGEntry>::get);
  return static_cast<int32_t>(found - entries.begin());
}

bool IsEnding(ItemKind kind) { return kind == ItemKind::kDefault || kind == ItemKind::kCancel; }

// Plug-ins' procedures catch their own errors; this keeps anything else out of GTK's frames.
template <class Work>
void CallPlugin(Work&& work) {
  TryAndReport(std::forward<Work>(work));
}

std::string Plain(std::u16string_view text) {
  std::string plain = ToUtf8(text);
  std::ranges::replace(plain, '\n', ' ');
  plain.erase(std::remove(plain.begin(), plain.end(), '&'), plain.end());
  return plain;
}

// Items are destroyed by their owners first; the rest are told here.
void DestroyRecord(_t_WDGDialog& dialog) {
  if (const auto destroy = std::exchange(dialog.destroy, nullptr)) {
    CallPlugin([&] { destroy(&dialog); });
  }
  for (;;) {
    const auto found = std::ranges::find_if(
        dialog.items, [](const auto& item) { return item->destroy != nullptr; });
    if (found == dialog.items.end()) break;
    _t_WDGItem& item = **found;
    const auto destroy = std::exchange(item.destroy, nullptr);
    CallPlugin([&] { destroy(&item); });
  }
  for (const auto& item : dialog.items) {
    ForgetTree(*item);
    ForgetEntries(*item);
  }
  if (dialog.window) widgets::Destroy(dialog);
  std::erase_if(Dialogs(), [&](const auto& known) { return known.get() == &dialog; });
}

ResourceModule LayoutModule(SuitePluginRef plugin, uint32_t id) {
  const ResourceModule access = HostSuites_GetResourceAccess(plugin);
  if (ReadResource(access, kDialogLayoutType, id)) return access;
  return PluginLibrary(plugin);
}

WDGDialog MakeDialog(SuitePluginRef plugin, const char* name, uint32_t id, int32_t style,
                     void* data, GtkWidget* parent) {
  const ResourceModule module = LayoutModule(plugin, id);
  const auto layout = ReadResource(module, kDialogLayoutType, id);
  if (!layout) {
    Report(std::string("tezra-host: there is no dialog layout ") + (name ? name : "") + " " +
           std::to_string(id));
    return nullptr;
  }
  auto made = ReadLayout(name ? name : "", *layout, HostSuites_GetResourceAccess(plugin));
  made->style = style;
  made->data = data;
  const WDGDialog dialog = Dialogs().emplace_back(std::move(made)).get();
  if (DialogsHaveWidgets()) widgets::Build(*dialog, parent);
  return dialog;
}

QSErrorCode Initialise(WDGDialog dialog, WDGDialogInitProc init) {
  QSErrorCode result = 0;
  if (init) CallPlugin([&] { result = init(dialog); });
  return result;
}

// Without widgets: the answer names a button, or else it is typed into the first field and the
// default button pressed; "=TEXT" only types TEXT, as a user's change of the field. A dialog that
// stays open takes the next answer, then Cancel.
_t_WDGItem* FirstField(_t_WDGDialog& dialog) {
  for (const auto& item : dialog.items) {
    const bool field = item->kind == ItemKind::kEdit || item->kind == ItemKind::kPassword ||
                       item->kind == ItemKind::kText;
    if (field && item->shown && item->enabled) return item.get();
  }
  return nullptr;
}

_t_WDGItem* FindButton(_t_WDGDialog& dialog, std::string_view label) {
  for (const auto& item : dialog.items) {
    const bool button = item->kind == ItemKind::kButton || IsEnding(item->kind);
    if (button && item->shown &&
        g_ascii_strcasecmp(Plain(item->text).c_str(), std::string(label).c_str()) == 0) {
      return item.get();
    }
  }
  return nullptr;
}

_t_WDGItem* FindKind(_t_WDGDialog& dialog, ItemKind kind) {
  for (const auto& item : dialog.items) {
    if (item->kind == kind && item->shown && item->enabled) return item.get();
  }
  return nullptr;
}

std::string Labels(_t_WDGDialog& dialog) {
  std::string text;
  for (const auto& item : dialog.items) {
    const bool shows = item->kind == ItemKind::kLabel || item->kind == ItemKind::kReadOnly;
    if (shows && item->shown && !item->text.empty()) text += ": " + Plain(item->text);
  }
  return text;
}

void AnswerWithoutWidgets(_t_WDGDialog& dialog) {
  std::string line = "Dialog: " + Plain(dialog.title) + Labels(dialog);
  constexpr int kRounds = 32;
  for (int round = 0; !dialog.ended && round < kRounds; ++round) {
    // An answer that is neither a button nor text for a field is left for what asks next.
    std::optional<std::string> answer;
    _t_WDGItem* pressed = nullptr;
    if (const std::string* next = PeekAnswer()) {
      pressed = FindButton(dialog, *next);
      if (pressed || FirstField(dialog)) answer = TakeAnswer();
    }
    if (answer && !pressed) {
      _t_WDGItem* field = FirstField(dialog);
      const bool typeOnly = answer->starts_with('=');
      field->text = FromUtf8(typeOnly ? answer->substr(1) : *answer);
      field->selectionStart = field->selectionEnd = 0;
      if (typeOnly) {
        Notify(*field, kWDGUserChanged);
        continue;
      }
    }
    const bool retry = round > 0 && !answer;
    if (!pressed) pressed = FindKind(dialog, retry ? ItemKind::kCancel : ItemKind::kDefault);
    if (!pressed) break;
    if (_t_WDGItem* field = FirstField(dialog)) {
      line += field->kind == ItemKind::kPassword ? " [(hidden)]"
              : field->kind == ItemKind::kText   ? ""
                                                 : " [" + Plain(field->text) + "]";
    }
    line += " -> " + Plain(pressed->text);
    Notify(*pressed, kWDGUserChanged);
    // What a dialog that stays open shows then.
    if (!dialog.ended) line += " (open" + Labels(dialog) + ")";
  }
  Report(line);
  if (!dialog.ended) dialog.ended = 0;
}

// The suites' operations.

void* DialogGetUserData(WDGDialog dialog) { return Live(dialog).data; }
void DialogSetUserData(WDGDialog dialog, void* data) { Live(dialog).data = data; }
void DialogSetTrackProc(WDGDialog dialog, WDGDialogTrackProc proc) { Live(dialog).track = proc; }
void DialogSetNotifyProc(WDGDialog dialog, WDGDialogNotifyProc proc) { Live(dialog).notify = proc; }
void DialogSetDestroyProc(WDGDialog dialog, WDGDialogDestroyProc proc) {
  Live(dialog).destroy = proc;
}
bool DialogDefaultTrack(WDGDialog, WDGTracker) { return false; }
void DialogDefaultNotify(WDGDialog, WDGNotifier) {}

WDGItem DialogGetItem(WDGDialog dialog, WDGItemID id) {
  auto& items = Live(dialog).items;
  if (id == -1) return items.empty() ? nullptr : items.front().get();
  const auto found = std::ranges::find(items, id, [](const auto& item) { return item->id; });
  return found != items.end() ? found->get() : nullptr;
}

WDGItem DialogGetNextItem(WDGDialog dialog, WDGItem item) {
  auto& items = Live(dialog).items;
  const auto found = std::ranges::find(items, item, &std::unique_ptr<_t_WDGItem>::get);
  return found != items.end() && found + 1 != items.end() ? (found + 1)->get() : nullptr;
}

int32_t DialogGetStyle(WDGDialog dialog) { return Live(dialog).style; }
void* DialogGetWindowRef(WDGDialog dialog) { return Live(dialog).window; }

void DialogSetTextW(WDGDialog dialog, const char16_t* title) {
  Live(dialog).title = title ? title : u"";
  if (dialog->window) widgets::SetTitle(*dialog);
}

int32_t DialogGetTextLengthW(WDGDialog dialog) {
  return static_cast<int32_t>(Live(dialog).title.size());
}

void DialogGetTextW(WDGDialog dialog, char16_t* title, int32_t capacity) {
  if (capacity <= 0) return;
  const std::u16string& units = Live(dialog).title;
  const size_t count = std::min(units.size(), static_cast<size_t>(capacity - 1));
  Require(title != nullptr, "The buffer is null.");
  std::copy_n(units.begin(), count, title);
  title[count] = 0;
}

WDGRect DialogGetBoundsRect(WDGDialog dialog) {
  return Live(dialog).window ? widgets::Bounds(*dialog) : dialog->bounds;
}

void DialogSetBoundsRect(WDGDialog dialog, WDGRect bounds) {
  Require(bounds.right >= bounds.left && bounds.bottom >= bounds.top, "The bounds are inverted.");
  // Before a dialog is shown, keeping its corner only sizes it, and the host places it.
  const bool moves = bounds.left != Live(dialog).bounds.left || bounds.top != dialog->bounds.top;
  dialog->bounds = bounds;
  if (dialog->window) widgets::SetBounds(*dialog, bounds, moves);
}

void DialogMove(WDGDialog dialog, int32_t left, int32_t top) {
  WDGRect bounds = DialogGetBoundsRect(dialog);
  DialogSetBoundsRect(
      dialog, {left, top, left + bounds.right - bounds.left, top + bounds.bottom - bounds.top});
}

void DialogSetMinSize(WDGDialog dialog, int32_t width, int32_t height) {
  Live(dialog).minWidth = std::max(width, 0);
  dialog->minHeight = std::max(height, 0);
  if (dialog->window) widgets::SetMinSize(*dialog);
}

void DialogShow(WDGDialog dialog, bool show) {
  if (Live(dialog).window) widgets::Show(*dialog, show);
}

void DialogEndModal(WDGDialog dialog, WDGItemID id) { Live(dialog).ended = id; }

void DialogDestroy(WDGDialog dialog) { DestroyRecord(Live(dialog)); }

WDGItemID ItemGetID(WDGItem item) { return Live(item).id; }
WDGDialog ItemGetDialog(WDGItem item) { return Live(item).dialog; }

const char* ItemGetItemType(WDGItem item) {
  switch (Live(item).kind) {
    case ItemKind::kList:
      return kWDGListBoxType;
    case ItemKind::kPopup:
      return kWDGPopupListType;
    case ItemKind::kEditPopup:
      return kWDGTextEditPopupType;
    case ItemKind::kUser:
      return kWDGUserItemType;
    case ItemKind::kHierarchy:
      return kWDGHierarchyListType;
    case ItemKind::kPassword:
      return kWDGPasswordType;
    default:
      return "WDG Item Type";
  }
}

void* ItemGetUserData(WDGItem item) { return Live(item).data; }
void ItemSetUserData(WDGItem item, void* data) { Live(item).data = data; }
void ItemSetTrackProc(WDGItem item, WDGItemTrackProc proc) { Live(item).track = proc; }
void ItemSetNotifyProc(WDGItem item, WDGItemNotifyProc proc) { Live(item).notify = proc; }
void ItemSetDestroyProc(WDGItem item, WDGItemDestroyProc proc) { Live(item).destroy = proc; }
void ItemSetDrawProc(WDGItem item, WDGItemDrawProc proc) {
  Live(item).draw = proc;
  if (item->widget) widgets::Invalidate(*item);
}
// The widgets of other items draw themselves, and an item that its plug-in draws shows nothing.
void ItemDefaultDraw(WDGItem item, WDGDrawer) { Live(item); }
void ItemInvalidate(WDGItem item) {
  if (Live(item).widget) widgets::Invalidate(*item);
}
uint32_t ItemGetStyle(WDGItem item) { return Live(item).several ? kWDGStyleSeveralSelected : 0; }
bool ItemDefaultTrack(WDGItem, WDGTracker) { return false; }

void ItemDefaultNotify(WDGItem item, WDGNotifier notifier) {
  if (IsEnding(Live(item).kind) && std::strcmp(Deref(notifier).type, kWDGUserChanged) == 0) {
    Live(item->dialog).ended = item->id;
  }
}

void ItemSetTextW(WDGItem item, const char16_t* text) {
  std::u16string units = text ? text : u"";
  if (Live(item).maxLength > 0 && units.size() > static_cast<size_t>(item->maxLength)) {
    units.resize(static_cast<size_t>(item->maxLength));
  }
  item->text = units;
  item->selectionStart = item->selectionEnd = 0;
  if (item->widget) widgets::SetText(*item, units);
}

int32_t ItemGetTextLengthW(WDGItem item) { return static_cast<int32_t>(TextOf(Live(item)).size()); }

void ItemGetTextW(WDGItem item, char16_t* text, int32_t capacity) {
  if (capacity <= 0) return;
  const std::u16string units = TextOf(Live(item));
  const size_t count = std::min(units.size(), static_cast<size_t>(capacity - 1));
  Require(text != nullptr, "A required argument is null.");
  std::copy_n(units.begin(), count, text);
  text[count] = u'\0';
}

void ItemSetMaxTextLength(WDGItem item, int32_t units) {
  Live(item).maxLength = std::max(units, 0);
  if (item->widget) widgets::SetState(*item);
}

bool ItemGetBooleanValue(WDGItem item) {
  return Live(item).widget ? widgets::Value(*item) : item->value;
}

void ItemSetBooleanValue(WDGItem item, bool value) {
  _t_WDGItem& live = Live(item);
  live.value = value;
  if (live.kind == ItemKind::kRadio && value) {
    // The others of its row of radio buttons go off.
    auto& items = live.dialog->items;
    auto at = std::ranges::find(items, item, &std::unique_ptr<_t_WDGItem>::get);
    for (auto before = at; before != items.begin() && (*(before - 1))->kind == ItemKind::kRadio;) {
      (*--before)->value = false;
    }
    for (auto after = at + 1; after != items.end() && (*after)->kind == ItemKind::kRadio; ++after) {
      (*after)->value = false;
    }
  }
  if (live.widget) widgets::SetValue(live);
}

void ItemEnable(WDGItem item, bool enable) {
  Live(item).enabled = enable;
  if (item->widget) widgets::SetState(*item);
}

void ItemShow(WDGItem item, bool show) {
  Live(item).shown = show;
  if (item->widget) widgets::SetState(*item);
}

void ItemActivate(WDGItem item, bool active) {
  if (active && Live(item).widget) widgets::Activate(*item);
}

WDGRect ItemGetBoundsRect(WDGItem item) { return Live(item).bounds; }

void ItemSetBoundsRect(WDGItem item, WDGRect bounds) {
  Require(bounds.right >= bounds.left && bounds.bottom >= bounds.top, "The bounds are inverted.");
  Live(item).bounds = bounds;
  if (item->widget) widgets::SetState(*item);
}

void ItemGetSelectionRange(WDGItem item, int32_t* start, int32_t* end) {
  if (Live(item).widget) {
    widgets::GetSelection(*item, Deref(start), Deref(end));
  } else {
    Deref(start) = item->selectionStart;
    Deref(end) = item->selectionEnd;
  }
}

void ItemSetSelectionRange(WDGItem item, int32_t start, int32_t end) {
  const auto length = static_cast<int32_t>(TextOf(Live(item)).size());
  start = std::clamp(start, 0, length);
  end = std::clamp(end, 0, length);
  item->selectionStart = start;
  item->selectionEnd = end;
  if (item->widget) widgets::SetSelection(*item, start, end);
}

ItemKind KindOfType(std::string_view type) {
  constexpr std::pair<std::string_view, ItemKind> kTypes[] = {
      {kWDGPasswordType, ItemKind::kPassword},       {kWDGListBoxType, ItemKind::kList},
      {kWDGSeveralListBoxType, ItemKind::kList},     {kWDGPopupListType, ItemKind::kPopup},
      {kWDGTextEditPopupType, ItemKind::kEditPopup}, {kWDGUserItemType, ItemKind::kUser},
      {kWDGHierarchyListType, ItemKind::kHierarchy},
  };
  for (const auto& [name, kind] : kTypes) {
    if (type == name) return kind;
  }
  return ItemKind::kEdit;
}

WDGItem ItemCreate(WDGDialog dialog, WDGItemID id, const char* type, WDGRect bounds,
                   WDGItemInitProc init, void* data) {
  const std::string_view kind = type ? type : "";
  auto made = std::make_unique<_t_WDGItem>(_t_WDGItem{.dialog = &Live(dialog),
                                                      .id = id,
                                                      .kind = KindOfType(kind),
                                                      .bounds = bounds,
                                                      .several = kind == kWDGSeveralListBoxType,
                                                      .data = data});
  const WDGItem item = dialog->items.emplace_back(std::move(made)).get();
  if (dialog->area) widgets::Build(*item);
  if (init) {
    QSErrorCode result = 0;
    CallPlugin([&] { result = init(item); });
    if (result != 0) {
      ItemDestroyDirect(item);
      return nullptr;
    }
  }
  return item;
}

int32_t ItemMeasureTextHeight(WDGItem item, const char16_t* text, int32_t width) {
  const std::u16string units = text ? text : u"";
  if (units.empty()) return 0;
  if (Live(item).widget) return widgets::MeasureHeight(*item, units, width);
  // Without widgets, a line of 16 pixels holds a character of 7 pixels per column.
  constexpr int32_t kLine = 16;
  constexpr int32_t kColumn = 7;
  const int32_t columns = std::max(width / kColumn, 1);
  int32_t lines = 0;
  for (size_t start = 0; start <= units.size();) {
    const size_t end = std::min(units.find(u'\n', start), units.size());
    lines += std::max<int32_t>(1, (static_cast<int32_t>(end - start) + columns - 1) / columns);
    start = end + 1;
  }
  return lines * kLine;
}

int32_t ItemGetIntValue(WDGItem item) {
  const std::string text = ToUtf8(TextOf(Live(item)));
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str()) return item->smallest == INT32_MIN ? 0 : item->smallest;
  return static_cast<int32_t>(std::clamp<long long>(value, item->smallest, item->largest));
}

void ItemSetIntValue(WDGItem item, int32_t value) {
  const std::u16string text =
      FromUtf8(std::to_string(std::clamp(value, Live(item).smallest, item->largest)));
  ItemSetTextW(item, text.c_str());
}

void ItemSetIntRange(WDGItem item, int32_t smallest, int32_t largest) {
  Require(smallest <= largest, "The range is empty.");
  Live(item).smallest = smallest;
  item->largest = largest;
}

int32_t ListCountEntries(WDGItem list) { return static_cast<int32_t>(Live(list).entries.size()); }

WDGEntry ListInsertEntry(WDGItem list, int32_t index) {
  auto& entries = Live(list).entries;
  const auto count = static_cast<int32_t>(entries.size());
  if (index < 0 || index > count) index = count;
  entries.insert(entries.begin() + index, std::make_unique<_t_WDGEntry>(_t_WDGEntry{list}));
  if (list->selected >= index) ++list->selected;
  if (list->widget) widgets::InsertEntry(*list, index);
  return entries[static_cast<size_t>(index)].get();
}

WDGEntry ListIndexEntry(WDGItem list, int32_t index) {
  auto& entries = Live(list).entries;
  return index >= 0 && index < static_cast<int32_t>(entries.size())
             ? entries[static_cast<size_t>(index)].get()
             : nullptr;
}

WDGEntry ListGetActiveEntry(WDGItem list) {
  if (Live(list).widget) return ListIndexEntry(list, widgets::SelectedEntry(*list));
  if (!list->several) return ListIndexEntry(list, list->selected);
  const auto found = std::ranges::find_if(list->entries, [](const auto& e) { return e->selected; });
  return found != list->entries.end() ? found->get() : nullptr;
}

void ListSetEntryProcs(WDGItem list, WDGEntryDrawProc draw, WDGEntryTrackProc track,
                       WDGEntryNotifyProc notify, WDGEntryDestroyProc destroy) {
  Live(list).entryDraw = draw;
  list->entryTrack = track;
  list->entryNotify = notify;
  list->entryDestroy = destroy;
  if (list->widget) widgets::Invalidate(*list);
}

void* EntryGetUserData(WDGEntry entry) { return Live(entry).data; }
void EntrySetUserData(WDGEntry entry, void* data) { Live(entry).data = data; }
void EntryDefaultDraw(WDGEntry entry, WDGDrawer drawer) { DefaultDrawEntry(&Live(entry), drawer); }
bool EntryDefaultTrack(WDGEntry entry, WDGTracker) {
  Live(entry);
  return false;
}
void EntryDefaultNotify(WDGEntry entry, WDGNotifier) { Live(entry); }

WDGEntry ListInsertSeparator(WDGItem list, int32_t index) {
  const WDGEntry entry = ListInsertEntry(list, index);
  entry->separator = true;
  if (list->widget) widgets::SetEntryText(*list, IndexOf(*entry));
  return entry;
}

WDGEntry ListFindEntryW(WDGItem list, const char16_t* text, bool ignoreCase) {
  const std::string sought = ToUtf8(text ? text : u"");
  const auto folded = [](const std::string& bytes) {
    gchar* fold = g_utf8_casefold(bytes.c_str(), -1);
    std::string result = fold;
    g_free(fold);
    return result;
  };
  const std::string foldedSought = ignoreCase ? folded(sought) : sought;
  for (const auto& entry : Live(list).entries) {
    const std::string own = ToUtf8(entry->text);
    if ((ignoreCase ? folded(own) : own) == foldedSought) return entry.get();
  }
  return nullptr;
}

WDGItem EntryGetList(WDGEntry entry) { return Live(entry).list; }

int32_t EntryGetTextLengthW(WDGEntry entry) {
  return static_cast<int32_t>(Live(entry).text.size());
}

void EntryGetTextW(WDGEntry entry, char16_t* text, int32_t capacity) {
  if (capacity <= 0) return;
  const std::u16string& units = Live(entry).text;
  const size_t count = std::min(units.size(), static_cast<size_t>(capacity - 1));
  Require(text != nullptr, "The buffer is null.");
  std::copy_n(units.begin(), count, text);
  text[count] = 0;
}

void EntrySetTextW(WDGEntry entry, const char16_t* text) {
  Live(entry).text = text ? text : u"";
  if (entry->list->widget) widgets::SetEntryText(*entry->list, IndexOf(*entry));
}

int32_t EntryGetIndex(WDGEntry entry) { return IndexOf(Live(entry)); }
void EntrySetTag(WDGEntry entry, intptr_t tag) { Live(entry).tag = tag; }
intptr_t EntryGetTag(WDGEntry entry) { return Live(entry).tag; }

bool EntryIsSelected(WDGEntry entry) {
  const _t_WDGItem& list = *Live(entry).list;
  const int32_t index = IndexOf(*entry);
  if (list.widget) return widgets::IsEntrySelected(list, index);
  return list.several ? entry->selected : list.selected == index;
}

void EntrySelect(WDGEntry entry, bool select) {
  _t_WDGItem& list = *Live(entry).list;
  const int32_t index = IndexOf(*entry);
  if (entry->separator) return;
  if (list.several) {
    entry->selected = select;
  } else if (select) {
    list.selected = index;
  } else if (list.selected == index) {
    list.selected = -1;
  }
  // A field with a pop-up list shows the value chosen from it.
  if (select && list.kind == ItemKind::kEditPopup) list.text = entry->text;
  if (list.widget) widgets::SelectEntry(list, index, select);
}

void EntrySetPicture(WDGEntry entry, const void* png, size_t size) {
  Live(entry);
  std::shared_ptr<GdkPixbuf> picture;
  if (png) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    // The loader is closed in either case, and reads the picture only when the bytes were taken.
    const bool written =
        gdk_pixbuf_loader_write(loader, static_cast<const guchar*>(png), size, nullptr);
    const bool read = gdk_pixbuf_loader_close(loader, nullptr) && written;
    if (GdkPixbuf* pixbuf = read ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr) {
      picture.reset(GDK_PIXBUF(g_object_ref(pixbuf)), g_object_unref);
    }
    g_object_unref(loader);
    Require(picture != nullptr, "The picture is not a PNG image.");
  }
  entry->picture = std::move(picture);
  if (entry->list->widget) widgets::SetEntryText(*entry->list, IndexOf(*entry));
}

void EntryGetPictureSize(WDGEntry entry, int32_t* width, int32_t* height) {
  const GdkPixbuf* picture = Live(entry).picture.get();
  Deref(width) = picture ? gdk_pixbuf_get_width(picture) : 0;
  Deref(height) = picture ? gdk_pixbuf_get_height(picture) : 0;
}

void EntryDestroy(WDGEntry entry) {
  _t_WDGItem& list = *Live(entry).list;
  if (list.entryDestroy) CallPlugin([&] { list.entryDestroy(entry); });
  const int32_t index = IndexOf(Live(entry));
  if (list.widget) widgets::RemoveEntry(list, index);
  if (list.selected == index) list.selected = -1;
  if (list.selected > index) --list.selected;
  list.entries.erase(list.entries.begin() + index);
}

bool NotifierIsType(WDGNotifier notifier, const char* type) {
  return type && std::strcmp(Deref(notifier).type, type) == 0;
}
WDGItem NotifierGetItem(WDGNotifier notifier) { return Deref(notifier).item; }

int32_t TrackerGetAction(WDGTracker tracker) { return Deref(tracker).action; }
int32_t TrackerGetVirtualKey(WDGTracker tracker) { return Deref(tracker).virtualKey; }
bool TrackerTestModifier(WDGTracker tracker, uint32_t modifier) {
  return (Deref(tracker).modifiers & modifier) != 0;
}

WDGItemID ConversionModal(SuitePluginRef plugin, const char* name, uint32_t id, int32_t style,
                          WDGDialogInitProc init, void* data, int32_t, void* parentWindow) {
  const auto modal = EnterModalState();
  const WDGDialog dialog =
      MakeDialog(plugin, name, id, style, data, static_cast<GtkWidget*>(parentWindow));
  if (!dialog) return 0;
  if (Initialise(dialog, init) != 0) {
    DestroyRecord(*dialog);
    return 0;
  }
  const WDGItemID ended = RunDialog(dialog);
  DestroyRecord(*dialog);
  return ended;
}

WDGDialog ConversionCreateDialog(SuitePluginRef plugin, const char* name, uint32_t id,
                                 int32_t style, WDGDialogInitProc init, void* data, int32_t) {
  const WDGDialog dialog = MakeDialog(plugin, name, id, style, data, nullptr);
  if (dialog && Initialise(dialog, init) != 0) {
    DestroyRecord(*dialog);
    return nullptr;
  }
  return dialog;
}

WDGItem ConversionFindItem(WDGItem group, WDGItemID id) {
  if (!group) return nullptr;
  return DialogGetItem(Live(group).dialog, id);
}

void ConversionSetParent(WDGItem root, WDGItem group) {
  _t_WDGDialog& from = *Live(root).dialog;
  _t_WDGDialog& to = *Live(group).dialog;
  Require(&from != &to, "The item is in that dialog already.");
  if (root->widget && group->widget) widgets::Reparent(*root, *group);
  const int32_t dx = group->bounds.left - root->bounds.left;
  const int32_t dy = group->bounds.top - root->bounds.top;
  for (auto& item : from.items) {
    item->dialog = &to;
    item->bounds = {item->bounds.left + dx, item->bounds.top + dy, item->bounds.right + dx,
                    item->bounds.bottom + dy};
    to.items.push_back(std::move(item));
  }
  from.items.clear();
}

constexpr WDGDialogSuite kDialogSuite = {
    DialogGetUserData,    DialogSetUserData,  DialogSetTrackProc,  DialogSetNotifyProc,
    DialogSetDestroyProc, DialogDefaultTrack, DialogDefaultNotify, DialogGetItem,
    DialogGetNextItem,    DialogGetStyle,     DialogGetWindowRef,  DialogSetTextW,
    DialogGetTextLengthW, DialogGetTextW,     DialogGetBoundsRect, DialogSetBoundsRect,
    DialogMove,           DialogSetMinSize,   DialogShow,          DialogEndModal,
    DialogDestroy};

constexpr WDGItemSuite kItemSuite = {ItemGetID,
                                     ItemGetDialog,
                                     ItemGetItemType,
                                     ItemGetUserData,
                                     ItemSetUserData,
                                     ItemSetTrackProc,
                                     ItemSetNotifyProc,
                                     ItemSetDestroyProc,
                                     ItemDefaultTrack,
                                     ItemDefaultNotify,
                                     ItemSetTextW,
                                     ItemGetTextLengthW,
                                     ItemGetTextW,
                                     ItemSetMaxTextLength,
                                     ItemGetBooleanValue,
                                     ItemSetBooleanValue,
                                     ItemEnable,
                                     ItemShow,
                                     ItemActivate,
                                     ItemGetBoundsRect,
                                     ItemSetBoundsRect,
                                     ItemGetSelectionRange,
                                     ItemSetSelectionRange,
                                     ItemCreate,
                                     ItemDestroyDirect,
                                     ItemMeasureTextHeight,
                                     ItemGetIntValue,
                                     ItemSetIntValue,
                                     ItemSetIntRange,
                                     ItemSetDrawProc,
                                     ItemDefaultDraw,
                                     ItemInvalidate,
                                     ItemGetStyle};

constexpr WDGListSuite kListSuite = {ListInsertEntry,    ListCountEntries, ListIndexEntry,
                                     ListGetActiveEntry, ListFindEntryW,   ListInsertSeparator,
                                     ListSetEntryProcs};

constexpr WDGEntrySuite kEntrySuite = {
    EntryGetList,      EntrySetTextW,       EntryGetIndex,       EntrySetTag,      EntryGetTag,
    EntrySelect,       EntryDestroy,        EntryGetTextLengthW, EntryGetTextW,    EntryIsSelected,
    EntrySetPicture,   EntryGetPictureSize, EntryGetUserData,    EntrySetUserData, EntryDefaultDraw,
    EntryDefaultTrack, EntryDefaultNotify};

constexpr WDGNotifierSuite kNotifierSuite = {NotifierIsType, NotifierGetItem};

constexpr WDGTrackerSuite kTrackerSuite = {TrackerGetAction, TrackerGetVirtualKey,
                                           TrackerTestModifier};

constexpr WDGUITConversionSuite kConversionSuite = {ConversionModal, ConversionCreateDialog,
                                                    ConversionFindItem, ConversionSetParent};

}  // namespace

void ItemDestroyDirect(WDGItem item) {
  _t_WDGItem& live = Live(item);
  ForgetTree(live);
  ForgetEntries(live);
  if (live.widget) widgets::Destroy(live);
  auto& items = live.dialog->items;
  std::erase_if(items, [&](const auto& known) { return known.get() == item; });
}

WDGDialog AddDialog(std::unique_ptr<_t_WDGDialog> made) {
  const WDGDialog dialog = Dialogs().emplace_back(std::move(made)).get();
  for (const auto& item : dialog->items) item->dialog = dialog;
  if (DialogsHaveWidgets()) widgets::Build(*dialog, nullptr);
  return dialog;
}

WDGItemID RunDialog(WDGDialog dialog) {
  const auto modal = EnterModalState();
  if (Live(dialog).window) {
    widgets::Run(*dialog);
  } else {
    AnswerWithoutWidgets(*dialog);
  }
  return dialog->ended.value_or(0);
}

void ForgetEntries(_t_WDGItem& list) {
  if (const auto destroy = std::exchange(list.entryDestroy, nullptr)) {
    for (const auto& entry : list.entries) CallPlugin([&] { destroy(entry.get()); });
  }
}

std::u16string TextOf(const _t_WDGItem& item) {
  return item.widget ? widgets::Text(item) : item.text;
}

void Notify(_t_WDGItem& item, const char* type) {
  const WDGNotifierRec notifier{type, &item};
  const WDGDialog dialog = item.dialog;
  CallPlugin([&] {
    if (item.notify) {
      item.notify(&item, &notifier);
    } else {
      ItemDefaultNotify(&item, &notifier);
    }
  });
  // The list's own procedure may have removed the list, or its dialog.
  if (!Exists(dialog, &item)) return;
  if (item.kind == ItemKind::kHierarchy) NotifyTreeEntry(item, &notifier);
  if (item.kind != ItemKind::kList || !item.entryNotify) return;
  if (const WDGEntry entry = ListGetActiveEntry(&item)) {
    CallPlugin([&] { item.entryNotify(entry, &notifier); });
  }
}

void Notify(_t_WDGDialog& dialog, const char* type) {
  const WDGNotifierRec notifier{type, nullptr};
  if (dialog.notify) CallPlugin([&] { dialog.notify(&dialog, &notifier); });
}

bool Track(_t_WDGDialog& dialog, _t_WDGItem* item, const WDGTrackerRec& tracker) {
  bool handled = false;
  CallPlugin([&] {
    if (dialog.track) handled = dialog.track(&dialog, &tracker);
    if (!handled && item && item->track) handled = item->track(item, &tracker);
    if (!handled && item && item->kind == ItemKind::kHierarchy) {
      handled = TrackTreeEntry(*item, &tracker);
    }
    if (!handled && item && item->kind == ItemKind::kList && item->entryTrack) {
      if (const WDGEntry entry = ListGetActiveEntry(item))
        handled = item->entryTrack(entry, &tracker);
    }
  });
  return handled;
}

bool DialogsHaveWidgets() { return GuiEnabled(); }

std::span<const SuiteOffer> DialogSuites() {
  static const SuiteOffer kSuites[] = {
      {WDGDialogSuite::kName, WDGDialogSuite::kVersion, &kDialogSuite},
      {WDGItemSuite::kName, WDGItemSuite::kVersion, &kItemSuite},
      {WDGListSuite::kName, WDGListSuite::kVersion, &kListSuite},
      {WDGEntrySuite::kName, WDGEntrySuite::kVersion, &kEntrySuite},
      {WDGNotifierSuite::kName, WDGNotifierSuite::kVersion, &kNotifierSuite},
      {WDGTrackerSuite::kName, WDGTrackerSuite::kVersion, &kTrackerSuite},
      {WDGUITConversionSuite::kName, WDGUITConversionSuite::kVersion, &kConversionSuite},
      {WDGDrawerSuite::kName, WDGDrawerSuite::kVersion, &DrawerSuite()},
      {WDGHierarchyListSuite::kName, WDGHierarchyListSuite::kVersion, &HierarchyListSuite()},
      {WDGListEntrySuite::kName, WDGListEntrySuite::kVersion, &ListEntrySuite()},
      {WDGImageSuite::kName, WDGImageSuite::kVersion, &ImageSuite()},
  };
  return kSuites;
}

}  // namespace host
