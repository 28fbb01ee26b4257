// Hierarchy lists: entries that hold levels of entries, one of them selected at a time, shown by
// a GtkTreeView that is filled again from the records after each change.
#include <gtk/gtk.h>

#include <algorithm>
#include <set>
#include <utility>

#include "core/error.h"
#include "core/report.h"
#include "gtk/dialog_model.h"
#include "gtk/quiet.h"
#include "tezra/unicode.h"

namespace host {
namespace {

// The lists that exist, known by address. The set is allocated once and never freed, so it is
// still there for calls made while static objects are destroyed.
std::set<WDGHierarchyList>& Lists() {
  static auto& lists = *new std::set<WDGHierarchyList>;
  return lists;
}

// Kept like the lists. DrawnEntry also looks here, since a row of the tree view can hold the
// address of an entry that is gone.
std::set<WDGListEntry>& Entries() {
  static auto& entries = *new std::set<WDGListEntry>;
  return entries;
}

// Looks the handle up by its address before anything is read through it.
_t_WDGHierarchyList& LiveList(WDGHierarchyList list) {
  Require(Lists().contains(list), "The hierarchy list does not exist.");
  return *list;
}

_t_WDGListEntry& LiveEntry(WDGListEntry entry) {
  Require(Entries().contains(entry), "The list entry does not exist.");
  return *entry;
}

_t_WDGItem& ItemOf(const _t_WDGHierarchyList& list) { return *list.item; }

// Records can change before the item has a widget; then there is nothing to refill.
void Changed(const _t_WDGHierarchyList& list) {
  if (ItemOf(list).widget) widgets::SyncTree(ItemOf(list));
}

// Entries of the level and below, parents before children.
template <class Visit>
void Walk(const _t_WDGHierarchyList& list, Visit&& visit) {
  for (const auto& entry : list.entries) {
    visit(*entry);
    if (entry->children) Walk(*entry->children, visit);
  }
}

// Tells the owners of the entries of the level, deepest first, and forgets them.
void Forget(_t_WDGHierarchyList& list) {
  for (const auto& entry : list.entries) {
    if (entry->children) Forget(*entry->children);
    // The procedure is taken out before it is called, so that it cannot be called twice for one
    // entry.
    if (const auto destroy = std::exchange(entry->destroy, nullptr)) {
      TryAndReport([&] { destroy(entry.get()); });
    }
    // The entry stays registered while its procedure runs, so the procedure can still read the
    // entry's user data through the suite. The record is not freed here; its list still owns it.
    Entries().erase(entry.get());
  }
  Lists().erase(&list);
}

// The new level goes under `parent`, or becomes the item's top level when `parent` is null. It
// would replace, and so free, a level already there, which is why both callers first check that
// there is none.
WDGHierarchyList NewList(WDGItem item, WDGListEntry parent) {
  auto list = std::make_unique<_t_WDGHierarchyList>(_t_WDGHierarchyList{item, parent, {}});
  const WDGHierarchyList handle = list.get();
  Lists().insert(handle);
  (parent ? parent->children : item->tree) = std::move(list);
  return handle;
}

WDGHierarchyList GetItemList(WDGItem item) {
  if (Deref(item).kind != ItemKind::kHierarchy) return nullptr;
  return item->tree ? item->tree.get() : NewList(item, nullptr);
}

WDGListEntry InsertEntry(WDGHierarchyList list, int32_t index) {
  auto& entries = LiveList(list).entries;
  const auto count = static_cast<int32_t>(entries.size());
  // An index out of range appends: with three entries, -1 and 7 both become 3, while 1 inserts
  // between the first and the second.
  if (index < 0 || index > count) index = count;
  const auto at = entries.begin() + index;
  // The list holds pointers to its entries, so handles given out earlier stay valid when it grows
  // or shifts.
  const WDGListEntry entry =
      entries.insert(at, std::make_unique<_t_WDGListEntry>(_t_WDGListEntry{list}))->get();
  Entries().insert(entry);
  Changed(*list);
  return entry;
}

int32_t CountEntries(WDGHierarchyList list) {
  return static_cast<int32_t>(LiveList(list).entries.size());
}

WDGListEntry IndexEntry(WDGHierarchyList list, int32_t index) {
  const auto& entries = LiveList(list).entries;
  return index >= 0 && index < static_cast<int32_t>(entries.size())
             ? entries[static_cast<size_t>(index)].get()
             : nullptr;
}

WDGListEntry GetParentEntry(WDGHierarchyList list) { return LiveList(list).parent; }

// Counts the levels below as well, not the list's own entries alone.
int32_t NumberOfSelectedEntries(WDGHierarchyList list) {
  int32_t count = 0;
  Walk(LiveList(list), [&](const _t_WDGListEntry& entry) { count += entry.selected ? 1 : 0; });
  return count;
}

WDGListEntry IndexSelectedEntry(WDGHierarchyList list, int32_t index) {
  WDGListEntry found = nullptr;
  Walk(LiveList(list), [&](_t_WDGListEntry& entry) {
    // The index goes down only at selected entries. With index 1 and two selected, the first takes
    // it to 0 and the second matches; after that it is negative and matches no more, though the
    // walk goes on.
    if (entry.selected && index-- == 0) found = &entry;
  });
  return found;
}

WDGHierarchyList EntryGetList(WDGListEntry entry) { return LiveEntry(entry).list; }

WDGHierarchyList EntryGetChildList(WDGListEntry entry) {
  // Asking is enough to create the level, empty, so that entries can be inserted into it.
  return LiveEntry(entry).children ? entry->children.get() : NewList(entry->list->item, entry);
}

void EntrySetTextW(WDGListEntry entry, const char16_t* text) {
  LiveEntry(entry).text = text ? text : u"";
  Changed(*entry->list);
}

int32_t EntryGetTextLengthW(WDGListEntry entry) {
  return static_cast<int32_t>(LiveEntry(entry).text.size());
}

void EntryGetTextW(WDGListEntry entry, char16_t* text, int32_t capacity) {
  if (capacity <= 0) return;
  const std::u16string& units = LiveEntry(entry).text;
  Require(text != nullptr, "The buffer is null.");
  // The capacity counts the closing zero: eight units read into a buffer of five give four units
  // and the zero.
  const size_t count = std::min(units.size(), static_cast<size_t>(capacity - 1));
  std::copy_n(units.begin(), count, text);
  text[count] = 0;
}

void EntrySetID(WDGListEntry entry, int32_t id) { LiveEntry(entry).id = id; }
int32_t EntryGetID(WDGListEntry entry) { return LiveEntry(entry).id; }
void* EntryGetUserData(WDGListEntry entry) { return LiveEntry(entry).data; }
void EntrySetUserData(WDGListEntry entry, void* data) { LiveEntry(entry).data = data; }

void EntrySetDestroyProc(WDGListEntry entry, void (*destroy)(WDGListEntry entry)) {
  LiveEntry(entry).destroy = destroy;
}

void EntrySelect(WDGListEntry entry, bool select) {
  _t_WDGItem& item = ItemOf(*LiveEntry(entry).list);
  // Clears the item's whole tree from its top level, not just this entry's level, so that one
  // entry at most is selected. This entry is cleared too, so its own flag is set afterwards.
  if (select) Walk(*item.tree, [](_t_WDGListEntry& other) { other.selected = false; });
  entry->selected = select;
  Changed(*entry->list);
}

bool EntryIsSelected(WDGListEntry entry) { return LiveEntry(entry).selected; }

void EntryDestroy(WDGListEntry entry) {
  // The list is taken first, because `entry` is freed by the erase below and the list is still
  // needed to refill the view.
  _t_WDGHierarchyList& list = *LiveEntry(entry).list;
  if (entry->children) Forget(*entry->children);
  if (const auto destroy = std::exchange(entry->destroy, nullptr)) {
    TryAndReport([&] { destroy(entry); });
  }
  Entries().erase(entry);
  std::erase_if(list.entries, [&](const auto& known) { return known.get() == entry; });
  Changed(list);
}

void SetEntryProcs(WDGHierarchyList list, WDGListEntryDrawProc draw, WDGListEntryTrackProc track,
                   WDGListEntryNotifyProc notify) {
  // The procedures apply to the entries of this level alone. The refill lets its rows change
  // between text and drawing.
  LiveList(list).draw = draw;
  list->track = track;
  list->notify = notify;
  Changed(*list);
}

void EntryDefaultDraw(WDGListEntry entry, WDGDrawer drawer) {
  DrawerSuite().DrawTextW(drawer, LiveEntry(entry).text.c_str(), 2, 2);
}
bool EntryDefaultTrack(WDGListEntry entry, WDGTracker) {
  LiveEntry(entry);
  return false;
}
void EntryDefaultNotify(WDGListEntry entry, WDGNotifier) { LiveEntry(entry); }

WDGRect DrawnBounds(const _t_WDGListEntry& entry) {
  constexpr int32_t kMargin = 24;  // For the expander, the frame and the scroll bar.
  const WDGRect& bounds = ItemOf(*entry.list).bounds;
  // The origin is zero, so right and bottom serve as width and height. An item from 10 to 210
  // gives 210 - 10 - 24 = 176, and a very narrow one still gives 1.
  return {0, 0, std::max(bounds.right - bounds.left - kMargin, 1), kWDGDrawnEntryHeight};
}

WDGListEntry SelectedOf(const _t_WDGItem& item) {
  WDGListEntry found = nullptr;
  if (item.tree)
    Walk(*item.tree, [&](_t_WDGListEntry& entry) { found = entry.selected ? &entry : found; });
  return found;
}

// The tree's rows hold the entry of each in a second column.
enum Column { kText, kEntry };

void Fill(GtkTreeStore* store, GtkTreeIter* parent, const _t_WDGHierarchyList& list,
          GtkTreeSelection* selection, GtkTreeView* view) {
  for (const auto& entry : list.entries) {
    GtkTreeIter row;
    gtk_tree_store_append(store, &row, parent);
    gtk_tree_store_set(store, &row, kText, ToUtf8(entry->text).c_str(), kEntry, entry.get(), -1);
    // Children go in before the row is expanded, since GTK does not expand a row that has none
    // yet.
    if (entry->children) Fill(store, &row, *entry->children, selection, view);
    if (entry->selected) {
      GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(store), &row);
      gtk_tree_view_expand_to_path(view, path);
      gtk_tree_selection_select_path(selection, path);
      gtk_tree_path_free(path);
    }
  }
}

void Selected(GtkTreeSelection* selection, gpointer data) {
  // Clearing and refilling the store changes the selection as well. Without this check SyncTree's
  // clearing could unselect the records before Fill reads which one was selected.
  if (Quiet::Active()) return;
  auto& item = *static_cast<_t_WDGItem*>(data);
  GtkTreeModel* model = nullptr;
  GtkTreeIter row;
  gpointer chosen = nullptr;
  if (gtk_tree_selection_get_selected(selection, &model, &row)) {
    gtk_tree_model_get(model, &row, kEntry, &chosen, -1);
  }
  if (item.tree)
    Walk(*item.tree, [&](_t_WDGListEntry& entry) { entry.selected = &entry == chosen; });
  Notify(item, kWDGUserChanged);
}

// An entry whose level has a draw procedure shows what it draws in place of its text.
WDGListEntry DrawnEntry(GtkTreeModel* model, GtkTreeIter* row) {
  gpointer entry = nullptr;
  gtk_tree_model_get(model, row, kEntry, &entry, -1);
  auto* found = static_cast<WDGListEntry>(entry);
  // The address is looked up before it is read through, because a row keeps it after the entry is
  // destroyed, until the next refill.
  return found && Entries().contains(found) && found->list->draw ? found : nullptr;
}

void ShowDrawn(GtkTreeViewColumn*, GtkCellRenderer* renderer, GtkTreeModel* model, GtkTreeIter* row,
               gpointer) {
  GdkPixbuf* picture = nullptr;
  if (const WDGListEntry entry = DrawnEntry(model, row)) {
    const WDGRect bounds = DrawnBounds(*entry);
    picture = NewPixbuf(RenderListEntry(entry), bounds.right, bounds.bottom);
  }
  // ShowDrawn and ShowText test the same condition, so that a row shows either its picture or its
  // text. The renderer keeps its own reference to the picture, and the one held here is dropped.
  g_object_set(renderer, "pixbuf", picture, "visible", picture != nullptr, nullptr);
  if (picture) g_object_unref(picture);
}

void ShowText(GtkTreeViewColumn*, GtkCellRenderer* renderer, GtkTreeModel* model, GtkTreeIter* row,
              gpointer) {
  const bool drawn = DrawnEntry(model, row) != nullptr;
  gchar* text = nullptr;
  if (!drawn) gtk_tree_model_get(model, row, kText, &text, -1);
  g_object_set(renderer, "text", text, "visible", !drawn, nullptr);
  g_free(text);
}

}  // namespace

const WDGHierarchyListSuite& HierarchyListSuite() {
  static constexpr WDGHierarchyListSuite kSuite = {GetItemList,        InsertEntry,
                                                   CountEntries,       IndexEntry,
                                                   GetParentEntry,     NumberOfSelectedEntries,
                                                   IndexSelectedEntry, SetEntryProcs};
  return kSuite;
}

const WDGListEntrySuite& ListEntrySuite() {
  static constexpr WDGListEntrySuite kSuite = {
      EntryGetList,     EntryGetChildList,   EntrySetTextW,     EntryGetTextLengthW,
      EntryGetTextW,    EntrySetID,          EntryGetID,        EntryGetUserData,
      EntrySetUserData, EntrySetDestroyProc, EntrySelect,       EntryIsSelected,
      EntryDestroy,     EntryDefaultDraw,    EntryDefaultTrack, EntryDefaultNotify};
  return kSuite;
}

// Runs the destroy procedures and ends the handles, while the records themselves stay in
// `item.tree`.
void ForgetTree(_t_WDGItem& item) {
  if (item.tree) Forget(*item.tree);
}

std::vector<uint32_t> RenderListEntry(WDGListEntry entry) {
  const WDGRect bounds = DrawnBounds(LiveEntry(entry));
  const WDGListEntryDrawProc draw = entry->list->draw;
  return RenderDrawn(bounds.right, bounds.bottom, [&](WDGDrawer drawer) {
    if (draw) {
      draw(entry, drawer);
    } else {
      EntryDefaultDraw(entry, drawer);
    }
  });
}

void NotifyTreeEntry(_t_WDGItem& item, WDGNotifier notifier) {
  const WDGListEntry entry = SelectedOf(item);
  // The procedure is that of the level holding the selected entry, which need not be the top one.
  if (entry && entry->list->notify) TryAndReport([&] { entry->list->notify(entry, notifier); });
}

bool TrackTreeEntry(_t_WDGItem& item, WDGTracker tracker) {
  const WDGListEntry entry = SelectedOf(item);
  // Stays false when nothing is selected or the level has no procedure.
  bool handled = false;
  if (entry && entry->list->track)
    TryAndReport([&] { handled = entry->list->track(entry, tracker); });
  return handled;
}

}  // namespace host

namespace host::widgets {

GtkWidget* MakeTree(_t_WDGItem& item) {
  GtkTreeStore* store = gtk_tree_store_new(2, G_TYPE_STRING, G_TYPE_POINTER);
  item.content = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
  // The view holds its own reference, so the store lives as long as the view uses it.
  g_object_unref(store);
  GtkTreeView* view = GTK_TREE_VIEW(item.content);
  gtk_tree_view_set_headers_visible(view, false);
  GtkTreeViewColumn* column = gtk_tree_view_column_new();
  GtkCellRenderer* picture = gtk_cell_renderer_pixbuf_new();
  GtkCellRenderer* text = gtk_cell_renderer_text_new();
  gtk_tree_view_column_pack_start(column, picture, false);
  gtk_tree_view_column_pack_start(column, text, true);
  // Functions rather than fixed column attributes, because picture or text depends on whether the
  // entry's level has a draw procedure when the row is shown.
  gtk_tree_view_column_set_cell_data_func(column, picture, ShowDrawn, nullptr, nullptr);
  gtk_tree_view_column_set_cell_data_func(column, text, ShowText, nullptr, nullptr);
  gtk_tree_view_append_column(view, column);
  // The signal keeps the item's address, so the item must neither move nor be freed while the view
  // can still send it.
  g_signal_connect(gtk_tree_view_get_selection(view), "changed", G_CALLBACK(Selected), &item);
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
  gtk_container_add(GTK_CONTAINER(scrolled), item.content);
  return scrolled;
}

void SyncTree(_t_WDGItem& item) {
  // Lasts to the end of the function, so that it covers both the clearing and the refill.
  const Quiet quiet;
  GtkTreeView* view = GTK_TREE_VIEW(item.content);
  GtkTreeStore* store = GTK_TREE_STORE(gtk_tree_view_get_model(view));
  gtk_tree_store_clear(store);
  if (item.tree) Fill(store, nullptr, *item.tree, gtk_tree_view_get_selection(view), view);
}

}  // namespace host::widgets
