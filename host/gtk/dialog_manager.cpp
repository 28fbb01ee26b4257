// The dialog manager's suites: dialogs made from plug-ins' layouts and their items, run with
// widgets under a display, and without one answered from the queue of answers.
#include "gtk/dialog_manager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "core/error.h"
#include "core/report.h"
#include "core/resources.h"
#include "gtk/dialog_records.h"
#include "gtk/gui.h"
#include "tezra/unicode.h"
#include "viewer/answers.h"
#include "viewer/modal.h"

namespace host {
namespace {

// Dialogs made and not yet destroyed, so that a stale handle is refused.
std::vector<std::unique_ptr<_t_WDGDialog>>& Dialogs() {
  // The list is made on first use and never freed, so no destructor runs on it at exit, when what
  // the dialogs refer to may be gone already.
  static auto& dialogs = *new std::vector<std::unique_ptr<_t_WDGDialog>>;
  return dialogs;
}

}  // namespace

// The handle is only compared with the known pointers and not read until it is found. The suites'
// operations call this, or one of its overloads, first, and then use the handle directly.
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

// The place is counted anew at each call, as entries hold no index that would have to be kept up
// to date. The entry must be in its list.
int32_t IndexOf(const _t_WDGEntry& entry) {
  const auto& entries = entry.list->entries;
  const auto found = std::ranges::find(entries, &entry, &std::unique_ptr<_t_WDGEntry>::get);
  return static_cast<int32_t>(found - entries.begin());
}

namespace {

// Unlike Live, this answers instead of raising, and it does not read the item. The dialog is
// looked up first, since its items can be searched only while it exists. Notify asks this after
// each call into a plug-in.
bool Exists(WDGDialog dialog, WDGItem item) {
  const auto& dialogs = Dialogs();
  if (std::ranges::find(dialogs, dialog, &std::unique_ptr<_t_WDGDialog>::get) == dialogs.end()) {
    return false;
  }
  return std::ranges::find(dialog->items, item, &std::unique_ptr<_t_WDGItem>::get) !=
         dialog->items.end();
}

// Items are destroyed by their owners first; the rest are told here.
void DestroyRecord(_t_WDGDialog& dialog) {
  // The procedure is taken out of the record before it is called, so that it runs once even if it
  // leads back here.
  if (const auto destroy = std::exchange(dialog.destroy, nullptr)) {
    CallPlugin([&] { destroy(&dialog); });
  }
  // The search starts from the front after each call, because a procedure may destroy other items
  // and so shift the vector. Each turn clears one procedure, so items already told are passed
  // over.
  for (;;) {
    const auto found = std::ranges::find_if(
        dialog.items, [](const auto& item) { return item->destroy != nullptr; });
    if (found == dialog.items.end()) break;
    _t_WDGItem& item = **found;
    const auto destroy = std::exchange(item.destroy, nullptr);
    CallPlugin([&] { destroy(&item); });
  }
  // Trees and entries are let go only after the last procedure has run, since the procedures may
  // still read them.
  for (const auto& item : dialog.items) {
    ForgetTree(*item);
    ForgetEntries(*item);
  }
  if (dialog.window) widgets::Destroy(dialog);
  // This frees the record and its remaining items. The reference passed in is dead from here on.
  std::erase_if(Dialogs(), [&](const auto& known) { return known.get() == &dialog; });
}

// The plug-in's resource access is tried first, and its library stands in when the layout is not
// there. The library is not checked here; MakeDialog reports a layout found in neither.
ResourceModule LayoutModule(SuitePluginRef plugin, uint32_t id) {
  const ResourceModule access = HostSuites_GetResourceAccess(plugin);
  if (ReadResource(access, kDialogLayoutType, id)) return access;
  return PluginLibrary(plugin);
}

WDGDialog MakeDialog(SuitePluginRef plugin, const char* name, uint32_t id, int32_t style,
                     void* data, GtkWidget* parent, bool withWidgets) {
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
  // The list owns the record, and the raw pointer is the handle. It stays valid while the vector
  // grows, as only the owning pointers move. Style and data are set before this, so the widgets
  // and the init procedure find them in place.
  const WDGDialog dialog = Dialogs().emplace_back(std::move(made)).get();
  if (withWidgets) widgets::Build(*dialog, parent);
  return dialog;
}

// Zero means success, and so does having no procedure. On another result the callers destroy the
// dialog they made.
QSErrorCode Initialise(WDGDialog dialog, WDGDialogInitProc init) {
  QSErrorCode result = 0;
  if (init) CallPlugin([&] { result = init(dialog); });
  return result;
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

// The id -1 asks for the first item, from which DialogGetNextItem walks the rest in their order.
// When several items share an id, the first is found.
WDGItem DialogGetItem(WDGDialog dialog, WDGItemID id) {
  auto& items = Live(dialog).items;
  if (id == -1) return items.empty() ? nullptr : items.front().get();
  const auto found = std::ranges::find(items, id, [](const auto& item) { return item->id; });
  return found != items.end() ? found->get() : nullptr;
}

WDGItem DialogGetNextItem(WDGDialog dialog, WDGItem item) {
  auto& items = Live(dialog).items;
  const auto found = std::ranges::find(items, item, &std::unique_ptr<_t_WDGItem>::get);
  // Null after the last item, and also for an item that is not in this dialog. The first test
  // guards the second, as the end cannot be stepped past.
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

// Copies at most capacity - 1 units and always ends them with a zero: "Save" with a capacity of 4
// gives "Sav". DialogGetTextLengthW does not count the zero, so a caller needs one unit more than
// it says. A capacity of zero or less writes nothing.
void DialogGetTextW(WDGDialog dialog, char16_t* title, int32_t capacity) {
  if (capacity <= 0) return;
  const std::u16string& units = Live(dialog).title;
  const size_t count = std::min(units.size(), static_cast<size_t>(capacity - 1));
  Require(title != nullptr, "The buffer is null.");
  std::copy_n(units.begin(), count, title);
  title[count] = 0;
}

// A window's own bounds are asked for, as the record keeps only those last set.
WDGRect DialogGetBoundsRect(WDGDialog dialog) {
  return Live(dialog).window ? widgets::Bounds(*dialog) : dialog->bounds;
}

void DialogSetBoundsRect(WDGDialog dialog, WDGRect bounds) {
  Require(bounds.right >= bounds.left && bounds.bottom >= bounds.top, "The bounds are inverted.");
  // Before a dialog is shown, keeping its corner only sizes it, and the host places it.
  const bool moves = bounds.left != Live(dialog).bounds.left || bounds.top != dialog->bounds.top;
  // Taken before the record is overwritten: without a window the old bounds come from that same
  // record and would be lost.
  const WDGRect before = DialogGetBoundsRect(dialog);
  dialog->bounds = bounds;
  if (dialog->window) widgets::SetBounds(*dialog, before, bounds, moves);
}

// The size is kept: bounds of 10, 10, 110, 60 moved to 30, 40 become 30, 40, 130, 90.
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

// This only records the id, and does not destroy the dialog. RunDialog hands the id on once the
// run is over. The field is optional, so that 0 can end a dialog like any other id.
void DialogEndModal(WDGDialog dialog, WDGItemID id) { Live(dialog).ended = id; }

void DialogDestroy(WDGDialog dialog) { DestroyRecord(Live(dialog)); }

WDGItemID ItemGetID(WDGItem item) { return Live(item).id; }
WDGDialog ItemGetDialog(WDGItem item) { return Live(item).dialog; }

// A list box that allows several selections has the same kind as a plain one and so gives the same
// type; ItemGetStyle tells them apart. Kinds without a case share the general name.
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

// This is what makes a button end its dialog. Notify calls it only for items without a procedure
// of their own, so a plug-in that sets one on an ending button must call this, or DialogEndModal,
// for the dialog to end.
void ItemDefaultNotify(WDGItem item, WDGNotifier notifier) {
  if (IsEnding(Live(item).kind) && std::strcmp(Deref(notifier).type, kWDGUserChanged) == 0) {
    Live(item->dialog).ended = item->id;
  }
}

void ItemSetTextW(WDGItem item, const char16_t* text) {
  std::u16string units = text ? text : u"";
  // A limit of 0 means none. With a limit of 5, "abcdefg" is stored as "abcde". The limit counts
  // UTF-16 units.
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
  // A negative limit becomes 0, which lifts it. The text in the record is not cut here; the limit
  // applies when text is next set.
  Live(item).maxLength = std::max(units, 0);
  if (item->widget) widgets::SetState(*item);
}

bool ItemGetBooleanValue(WDGItem item) {
  return Live(item).widget ? widgets::Value(*item) : item->value;
}

void ItemSetBooleanValue(WDGItem item, bool value) {
  _t_WDGItem& live = Live(item);
  live.value = value;
  // Turning a radio button off leaves its neighbours as they are; only turning one on clears the
  // others.
  if (live.kind == ItemKind::kRadio && value) {
    // The others of its row of radio buttons go off.
    auto& items = live.dialog->items;
    auto at = std::ranges::find(items, item, &std::unique_ptr<_t_WDGItem>::get);
    // A row is the unbroken run of radio buttons around this one in the dialog's order, and an
    // item of another kind ends it. With the items radio A, radio B, label, radio C, turning B on
    // clears A and leaves C.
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

// Only a request to activate does anything; there is no step for taking the focus away.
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
  // With a widget the person may have changed the selection since it was set, so the record
  // answers only without one.
  if (Live(item).widget) {
    widgets::GetSelection(*item, Deref(start), Deref(end));
  } else {
    Deref(start) = item->selectionStart;
    Deref(end) = item->selectionEnd;
  }
}

void ItemSetSelectionRange(WDGItem item, int32_t start, int32_t end) {
  const auto length = static_cast<int32_t>(TextOf(Live(item)).size());
  // Both ends are kept within the text: for 5 units, 2 to 99 becomes 2 to 5, and a start of -1
  // becomes 0.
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
  // An unknown or empty type makes a plain text field.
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
  // The item joins the dialog before its init procedure runs, because the suite's calls on it
  // would otherwise be refused by Live.
  const WDGItem item = dialog->items.emplace_back(std::move(made)).get();
  if (dialog->area) widgets::Build(*item);
  if (init) {
    QSErrorCode result = 0;
    CallPlugin([&] { result = init(item); });
    // A failed init removes the item again, widget included, and the caller gets null. The item's
    // destroy procedure is not called on this path.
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
    // The division rounds up, and an empty line still counts as one. A width of 70 gives 10
    // columns, so a line of 25 characters takes 3 lines, or 48 pixels. A break at the end of the
    // text adds an empty line.
    lines += std::max<int32_t>(1, (static_cast<int32_t>(end - start) + columns - 1) / columns);
    start = end + 1;
  }
  return lines * kLine;
}

int32_t ItemGetIntValue(WDGItem item) {
  const std::string text = ToUtf8(TextOf(Live(item)));
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // Nothing that reads as a number gives the lower limit, or 0 when that limit is INT32_MIN and so
  // no useful value. Text after the digits is ignored: "12 pt" is 12.
  if (end == text.c_str()) return item->smallest == INT32_MIN ? 0 : item->smallest;
  // The value is read as a long long, so that a number too large for 32 bits is brought to the
  // nearest limit and does not wrap.
  return static_cast<int32_t>(std::clamp<long long>(value, item->smallest, item->largest));
}

// The number is stored as the item's text, so it passes through ItemSetTextW and the limit on
// length there.
void ItemSetIntValue(WDGItem item, int32_t value) {
  const std::u16string text =
      FromUtf8(std::to_string(std::clamp(value, Live(item).smallest, item->largest)));
  ItemSetTextW(item, text.c_str());
}

void ItemSetIntRange(WDGItem item, int32_t smallest, int32_t largest) {
  Require(smallest <= largest, "The range is empty.");
  // The text already entered is left alone; ItemGetIntValue applies the new range when it is next
  // read.
  Live(item).smallest = smallest;
  item->largest = largest;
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
  // Held until the function returns, so that the init and destroy procedures also run in the modal
  // state, and not only RunDialog.
  const auto modal = EnterModalState();
  // A modal dialog takes the answers given in advance, in windows too, so that a run can be
  // scripted; once they are used up it waits for the person.
  const WDGDialog dialog =
      MakeDialog(plugin, name, id, style, data, static_cast<GtkWidget*>(parentWindow),
                 DialogsHaveWidgets() && !PeekAnswer());
  if (!dialog) return 0;
  // A dialog whose init fails is never run, and gives 0 just as a missing layout does.
  if (Initialise(dialog, init) != 0) {
    DestroyRecord(*dialog);
    return 0;
  }
  const WDGItemID ended = RunDialog(dialog);
  // The id was copied out of the record before this frees it.
  DestroyRecord(*dialog);
  return ended;
}

// The dialog is made but not run, and the caller keeps it until it calls DialogDestroy. Answers
// waiting in the queue do not keep it from getting widgets, as they do in ConversionModal.
WDGDialog ConversionCreateDialog(SuitePluginRef plugin, const char* name, uint32_t id,
                                 int32_t style, WDGDialogInitProc init, void* data, int32_t) {
  const WDGDialog dialog = MakeDialog(plugin, name, id, style, data, nullptr, DialogsHaveWidgets());
  if (dialog && Initialise(dialog, init) != 0) {
    DestroyRecord(*dialog);
    return nullptr;
  }
  return dialog;
}

// The search covers the whole dialog that the group belongs to, not only what lies within the
// group.
WDGItem ConversionFindItem(WDGItem group, WDGItemID id) {
  if (!group) return nullptr;
  return DialogGetItem(Live(group).dialog, id);
}

void ConversionSetParent(WDGItem root, WDGItem group) {
  _t_WDGDialog& from = *Live(root).dialog;
  _t_WDGDialog& to = *Live(group).dialog;
  // Within one dialog the loop below would append to the very vector it walks.
  Require(&from != &to, "The item is in that dialog already.");
  if (root->widget && group->widget) widgets::Reparent(*root, *group);
  // The offset is worked out before the loop, which moves the root itself along with the rest.
  // With the root at 0, 0 and the group at 100, 50, an item at 10, 10, 60, 30 lands at 110, 60,
  // 160, 80.
  const int32_t dx = group->bounds.left - root->bounds.left;
  const int32_t dy = group->bounds.top - root->bounds.top;
  for (auto& item : from.items) {
    item->dialog = &to;
    item->bounds = {item->bounds.left + dx, item->bounds.top + dy, item->bounds.right + dx,
                    item->bounds.bottom + dy};
    to.items.push_back(std::move(item));
  }
  // The moved pointers are null by now, and searches of the old dialog would stumble over them.
  // That dialog lives on without items and is still to be destroyed by its owner.
  from.items.clear();
}

// The operations are matched to the suite's members by position alone, so their order must follow
// its declaration.
constexpr WDGDialogSuite kDialogSuite = {
    DialogGetUserData,    DialogSetUserData,  DialogSetTrackProc,  DialogSetNotifyProc,
    DialogSetDestroyProc, DialogDefaultTrack, DialogDefaultNotify, DialogGetItem,
    DialogGetNextItem,    DialogGetStyle,     DialogGetWindowRef,  DialogSetTextW,
    DialogGetTextLengthW, DialogGetTextW,     DialogGetBoundsRect, DialogSetBoundsRect,
    DialogMove,           DialogSetMinSize,   DialogShow,          DialogEndModal,
    DialogDestroy};

// Several neighbours share a signature, such as ItemEnable and ItemShow, so swapping them would
// compile and still call the wrong one.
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

constexpr WDGNotifierSuite kNotifierSuite = {NotifierIsType, NotifierGetItem};

constexpr WDGTrackerSuite kTrackerSuite = {TrackerGetAction, TrackerGetVirtualKey,
                                           TrackerTestModifier};

constexpr WDGUITConversionSuite kConversionSuite = {ConversionModal, ConversionCreateDialog,
                                                    ConversionFindItem, ConversionSetParent};

}  // namespace

// Removes an item without telling its destroy procedure. Its tree, entries and widget go first,
// while the record is still there, and erasing it from the dialog frees it, so the handle is dead
// afterwards.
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
  // The items point to their dialog before the widgets are built, as Live finds an item through
  // that pointer.
  for (const auto& item : dialog->items) item->dialog = dialog;
  if (DialogsHaveWidgets()) widgets::Build(*dialog, nullptr);
  return dialog;
}

WDGItemID RunDialog(WDGDialog dialog) {
  const auto modal = EnterModalState();
  // The dialog's own window decides, not the display: a dialog that ConversionModal made without
  // widgets is answered from the queue even under one.
  if (Live(dialog).window) {
    widgets::Run(*dialog);
  } else {
    AnswerWithoutWidgets(*dialog);
  }
  // A run that ended without an id gives 0.
  return dialog->ended.value_or(0);
}

std::u16string TextOf(const _t_WDGItem& item) {
  // While there is a widget it holds what the person typed, and the record's text may be older.
  return item.widget ? widgets::Text(item) : item.text;
}

void Notify(_t_WDGItem& item, const char* type) {
  const WDGNotifierRec notifier{type, &item};
  // Kept apart from the item, which a procedure may free; the checks below need the dialog's
  // handle without reading the item.
  const WDGDialog dialog = item.dialog;
  CallPlugin([&] {
    // An item's own procedure replaces the default one; they do not both run.
    if (item.notify) {
      item.notify(&item, &notifier);
    } else {
      ItemDefaultNotify(&item, &notifier);
    }
  });
  // The list's own procedure may have removed the list, or its dialog.
  if (!Exists(dialog, &item)) return;
  if (item.kind == ItemKind::kHierarchy) NotifyTreeEntry(item, &notifier);
  if (item.kind == ItemKind::kList && item.entryNotify) {
    if (const WDGEntry entry = ListGetActiveEntry(&item)) {
      CallPlugin([&] { item.entryNotify(entry, &notifier); });
    }
  }
  // Then the dialog hears of it, so that it can act on items that have no procedure of their own.
  if (Exists(dialog, &item) && dialog->notify) {
    CallPlugin([&] { dialog->notify(dialog, &notifier); });
  }
}

void Notify(_t_WDGDialog& dialog, const char* type) {
  // The notice is about the dialog itself, so NotifierGetItem gives null for it.
  const WDGNotifierRec notifier{type, nullptr};
  if (dialog.notify) CallPlugin([&] { dialog.notify(&dialog, &notifier); });
}

// The event is offered to the dialog, then the item, then the active entry of a tree or list, and
// stops at the first that handles it. The item may be null, and then only the dialog is asked.
// False means that no one took it.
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
  // The offers and the suites they point to live as long as the program, so the span and the
  // pointers stay valid for whoever keeps them.
  static const SuiteOffer kSuites[] = {
      {WDGDialogSuite::kName, WDGDialogSuite::kVersion, &kDialogSuite},
      {WDGItemSuite::kName, WDGItemSuite::kVersion, &kItemSuite},
      {WDGListSuite::kName, WDGListSuite::kVersion, &ListSuite()},
      {WDGEntrySuite::kName, WDGEntrySuite::kVersion, &EntrySuite()},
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
