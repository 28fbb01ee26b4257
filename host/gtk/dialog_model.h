// The records behind the dialog manager's handles, shared by its suites and its GTK widgets.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tezra/host/dialogs.h"

using GtkWidget = struct _GtkWidget;
using GdkPixbuf = struct _GdkPixbuf;

// What a layout row asks for; the kind decides the widget and the default handling.
enum class ItemKind {
  kRoot,      // the dialog's own area; a preference page moves it into the preferences window
  kGroup,     // an empty area that receives a moved root
  kFrame,     // a border with a caption, behind other items
  kLabel,     // plain text that wraps
  kEdit,      // one line of text
  kPassword,  // one line of hidden text
  kText,      // many lines of text that the user edits
  kReadOnly,  // many lines of text to read
  kButton,    // a push button that the dialog handles
  kDefault,   // ends the dialog with its id, also on Return
  kCancel,    // ends the dialog with its id, also on Escape and on closing the window
  kCheck,
  kRadio,      // radio buttons in a row of the layout form one group
  kList,       // a list box of one column
  kPopup,      // a pop-up list of one column, of which one entry shows
  kEditPopup,  // a field of text, or of a whole number, with a pop-up list of values for it
  kUser,       // an area that its plug-in draws
  kHierarchy,  // a list of entries that hold entries
};

struct _t_WDGEntry {
  WDGItem list;
  std::u16string text;
  intptr_t tag = 0;
  bool separator = false;
  bool selected = false;  // In a list of several selections, without widgets.
  std::shared_ptr<GdkPixbuf> picture;
  void* data = nullptr;
};

struct _t_WDGListEntry;

struct _t_WDGHierarchyList {
  WDGItem item;
  WDGListEntry parent = nullptr;
  std::vector<std::unique_ptr<_t_WDGListEntry>> entries;
  WDGListEntryDrawProc draw = nullptr;  // For the entries of this level.
  WDGListEntryTrackProc track = nullptr;
  WDGListEntryNotifyProc notify = nullptr;
};

struct _t_WDGListEntry {
  WDGHierarchyList list;
  std::u16string text;
  int32_t id = 0;
  bool selected = false;
  void* data = nullptr;
  void (*destroy)(WDGListEntry entry) = nullptr;
  std::unique_ptr<_t_WDGHierarchyList> children;
};

struct _t_WDGItem {
  WDGDialog dialog;
  WDGItemID id;
  ItemKind kind;
  WDGRect bounds;
  std::u16string text;  // Without widgets; else the widget holds it.
  bool value = false;
  bool enabled = true;
  bool shown = true;
  int32_t maxLength = 0;  // 0 for no limit
  int32_t selectionStart = 0;
  int32_t selectionEnd = 0;
  std::vector<std::unique_ptr<_t_WDGEntry>> entries;
  bool several = false;          // A list box whose user selects several entries.
  int32_t selected = -1;         // The selected entry's index, without widgets, of other lists.
  int32_t smallest = INT32_MIN;  // The range of a number in the text.
  int32_t largest = INT32_MAX;

  void* data = nullptr;
  WDGItemTrackProc track = nullptr;
  WDGItemNotifyProc notify = nullptr;
  WDGItemDestroyProc destroy = nullptr;
  WDGItemDrawProc draw = nullptr;
  std::unique_ptr<_t_WDGHierarchyList> tree;  // Of a hierarchy list.
  WDGEntryDrawProc entryDraw = nullptr;       // For the entries of a list box.
  WDGEntryTrackProc entryTrack = nullptr;
  WDGEntryNotifyProc entryNotify = nullptr;
  WDGEntryDestroyProc entryDestroy = nullptr;

  GtkWidget* widget = nullptr;   // What the fixed area holds, null without widgets.
  GtkWidget* content = nullptr;  // The widget that has the text, inside a scrolled window.
};

struct _t_WDGDialog {
  std::string name;
  int32_t style = 0;
  std::u16string title;
  WDGRect bounds;  // The layout's size at first, at the origin; on screen once shown.
  int32_t minWidth = 0;
  int32_t minHeight = 0;
  std::vector<std::unique_ptr<_t_WDGItem>> items;
  std::optional<WDGItemID> ended;

  void* data = nullptr;
  WDGDialogTrackProc track = nullptr;
  WDGDialogNotifyProc notify = nullptr;
  WDGDialogDestroyProc destroy = nullptr;

  GtkWidget* window = nullptr;
  GtkWidget* area = nullptr;  // The GtkFixed that holds the items.
};

namespace host {

// Reads a layout: rows of id, kind, left, top, right and bottom, and a text key. Raises for a row
// that cannot be read, naming the layout and the row.
std::unique_ptr<_t_WDGDialog> ReadLayout(std::string_view name, std::string_view layout,
                                         ResourceModule strings);

// The item's text, from its widget when it has one.
std::u16string TextOf(const _t_WDGItem& item);

// Tells the item, or the dialog when the notifier has no item, inside a guard. A list box then
// tells its selected entry.
void Notify(_t_WDGItem& item, const char* type);
void Notify(_t_WDGDialog& dialog, const char* type);
// Asks the item, then the dialog, whether they handle the event; answers whether one did.
bool Track(_t_WDGDialog& dialog, _t_WDGItem* item, const WDGTrackerRec& tracker);

// Whether dialogs get widgets: only when the application has a display.
bool DialogsHaveWidgets();

// Lets the item draw itself on the cairo context, whose origin is the item's top-left corner.
void DrawItem(_t_WDGItem& item, struct _cairo* cairo);
// What the item shows, drawn off-screen: rows from the top, each pixel 0xAARRGGBB.
std::vector<uint32_t> RenderItem(WDGItem item);
// Lets the entry's plug-in draw it, at the list's width less the margin and the height of a drawn
// entry, on a cairo context whose origin is the entry's top-left corner.
void DrawEntry(_t_WDGEntry& entry, struct _cairo* cairo);
WDGRect DrawnEntryBounds(const _t_WDGEntry& entry);
// Draws the entry's picture and text.
void DefaultDrawEntry(WDGEntry entry, WDGDrawer drawer);
// What the entry shows, drawn off-screen, as RenderItem.
std::vector<uint32_t> RenderEntry(WDGEntry entry);
// What the procedure draws on a drawer of that size off-screen, as RenderItem.
std::vector<uint32_t> RenderDrawn(int32_t width, int32_t height,
                                  const std::function<void(WDGDrawer)>& draw);
// A new picture of such pixels, which the caller releases.
GdkPixbuf* NewPixbuf(const std::vector<uint32_t>& pixels, int32_t width, int32_t height);
// What a hierarchy list's entry shows, drawn off-screen by its level's draw procedure.
std::vector<uint32_t> RenderListEntry(WDGListEntry entry);
// Tell the selected entry of a hierarchy list of the user's change, or offer it a key.
void NotifyTreeEntry(_t_WDGItem& item, WDGNotifier notifier);
bool TrackTreeEntry(_t_WDGItem& item, WDGTracker tracker);
// Tells the owners of the list box's entries that they go, before the entries do.
void ForgetEntries(_t_WDGItem& list);
// The suites of hierarchy lists and their entries.
const WDGHierarchyListSuite& HierarchyListSuite();
const WDGListEntrySuite& ListEntrySuite();
// Tells the owners of the item's hierarchy entries that they go, before the item does.
void ForgetTree(_t_WDGItem& item);
// The suites of drawers and images.
const WDGDrawerSuite& DrawerSuite();
const WDGImageSuite& ImageSuite();
// How many images exist.
size_t ImageCount();

}  // namespace host

// The widgets, for dialog_widgets.cpp. Each keeps the widget and the record in step.
namespace host::widgets {

void Build(_t_WDGDialog& dialog, GtkWidget* parent);
void Run(_t_WDGDialog& dialog);  // Until the dialog has ended.
void Destroy(_t_WDGDialog& dialog);
void SetTitle(_t_WDGDialog& dialog);
WDGRect Bounds(const _t_WDGDialog& dialog);
void SetBounds(_t_WDGDialog& dialog, WDGRect before, WDGRect bounds, bool moves);
void SetMinSize(_t_WDGDialog& dialog);
void Show(_t_WDGDialog& dialog, bool show);

void Build(_t_WDGItem& item);
void Destroy(_t_WDGItem& item);
void SetText(_t_WDGItem& item, const std::u16string& text);
std::u16string Text(const _t_WDGItem& item);
void SetValue(_t_WDGItem& item);
bool Value(const _t_WDGItem& item);
void SetState(_t_WDGItem& item);  // shown, enabled, bounds, limit
void Activate(_t_WDGItem& item);
void GetSelection(const _t_WDGItem& item, int32_t& start, int32_t& end);
void SetSelection(_t_WDGItem& item, int32_t start, int32_t end);
void InsertEntry(_t_WDGItem& list, int32_t index);
void SetEntryText(_t_WDGItem& list, int32_t index);
void RemoveEntry(_t_WDGItem& list, int32_t index);
// The first selected entry's index, -1 when none.
int32_t SelectedEntry(const _t_WDGItem& list);
bool IsEntrySelected(const _t_WDGItem& list, int32_t index);
void SelectEntry(_t_WDGItem& list, int32_t index, bool select);
void Reparent(_t_WDGItem& root, _t_WDGItem& group);
int32_t MeasureHeight(const _t_WDGItem& item, const std::u16string& text, int32_t width);
void Invalidate(_t_WDGItem& item);
GtkWidget* MakeTree(_t_WDGItem& item);
// Shows the item's entries and which one is selected.
void SyncTree(_t_WDGItem& item);

}  // namespace host::widgets
