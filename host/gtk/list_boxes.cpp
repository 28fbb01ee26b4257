// List boxes and pop-up lists: their entries, which can be separators or show a picture, and
// which of them are selected.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "core/error.h"
#include "gtk/dialog_records.h"
#include "tezra/unicode.h"

namespace host {
namespace {

// Keeps the entries of a list in a vector that owns them, and mirrors changes to what is shown
// into the GTK widget while the list has one. Handles pass through Live before they are used.
// Positions shift as entries come and go, so IndexOf works an entry's position out anew when a
// widget or the selection needs it. With a widget, the widget is asked what is selected; without
// one, the list's selected index answers, or a flag on each entry when several may be selected.
// Two suites at the end hand out the functions as tables.
int32_t ListCountEntries(WDGItem list) { return static_cast<int32_t>(Live(list).entries.size()); }

WDGEntry ListInsertEntry(WDGItem list, int32_t index) {
  auto& entries = Live(list).entries;
  const auto count = static_cast<int32_t>(entries.size());
  // An index out of range appends: with 3 entries, both -1 and 7 become 3.
  if (index < 0 || index > count) index = count;
  entries.insert(entries.begin() + index, std::make_unique<_t_WDGEntry>(_t_WDGEntry{list}));
  // Keeps the selection on the same entry: inserting at 1 while 2 is selected makes it 3. With
  // nothing selected, -1 is below any index and stays.
  if (list->selected >= index) ++list->selected;
  if (list->widget) widgets::InsertEntry(*list, index);
  return entries[static_cast<size_t>(index)].get();
}

// An index out of range gives null, so a selected index of -1 can be passed straight in.
WDGEntry ListIndexEntry(WDGItem list, int32_t index) {
  auto& entries = Live(list).entries;
  return index >= 0 && index < static_cast<int32_t>(entries.size())
             ? entries[static_cast<size_t>(index)].get()
             : nullptr;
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
  // The row was added before the entry became a separator, so it is refreshed. Its index is looked
  // up because the one passed in may have been out of range.
  if (list->widget) widgets::SetEntryText(*list, IndexOf(*entry));
  return entry;
}

// Compares whole texts and returns the first match in list order. A null text is sought as an
// empty one.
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

// Counts UTF-16 units without the closing zero, so EntryGetTextW needs a capacity one larger to
// give the whole text.
int32_t EntryGetTextLengthW(WDGEntry entry) {
  return static_cast<int32_t>(Live(entry).text.size());
}

void EntryGetTextW(WDGEntry entry, char16_t* text, int32_t capacity) {
  if (capacity <= 0) return;
  const std::u16string& units = Live(entry).text;
  // One unit is kept for the closing zero: a capacity of 4 copies at most 3 units.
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

// Null bytes take the picture away.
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
      // The loader owns the pixbuf it returns, so a reference of our own keeps the picture alive
      // once the loader is released.
      picture.reset(GDK_PIXBUF(g_object_ref(pixbuf)), g_object_unref);
    }
    g_object_unref(loader);
    // Checked after the loader is released, so a failure does not leak it, and before the entry's
    // picture is replaced.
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
  // Worked out after the plug-in's callback, which may have changed the list.
  const int32_t index = IndexOf(Live(entry));
  if (list.widget) widgets::RemoveEntry(list, index);
  if (list.selected == index) list.selected = -1;
  // Entries behind the removed one move up: removing 1 while 3 is selected makes it 2.
  if (list.selected > index) --list.selected;
  // Frees the entry, so the handle is dead from here on. This comes last because the steps above
  // still need the entry or its position.
  list.entries.erase(list.entries.begin() + index);
}

}  // namespace

// When several may be selected and there is no widget, the first selected entry counts as the
// active one.
WDGEntry ListGetActiveEntry(WDGItem list) {
  if (Live(list).widget) return ListIndexEntry(list, widgets::SelectedEntry(*list));
  if (!list->several) return ListIndexEntry(list, list->selected);
  const auto found = std::ranges::find_if(list->entries, [](const auto& e) { return e->selected; });
  return found != list->entries.end() ? found->get() : nullptr;
}

void ForgetEntries(_t_WDGItem& list) {
  // The callback is cleared before it runs, so a second call, or an EntryDestroy from within it,
  // does not report an entry again.
  if (const auto destroy = std::exchange(list.entryDestroy, nullptr)) {
    for (const auto& entry : list.entries) CallPlugin([&] { destroy(entry.get()); });
  }
}

const WDGListSuite& ListSuite() {
  // The table is filled by position, so the order here must match the members of the suite.
  static constexpr WDGListSuite kSuite = {ListInsertEntry,    ListCountEntries, ListIndexEntry,
                                          ListGetActiveEntry, ListFindEntryW,   ListInsertSeparator,
                                          ListSetEntryProcs};
  return kSuite;
}

const WDGEntrySuite& EntrySuite() {
  static constexpr WDGEntrySuite kSuite = {
      EntryGetList,      EntrySetTextW,    EntryGetIndex,    EntrySetTag,
      EntryGetTag,       EntrySelect,      EntryDestroy,     EntryGetTextLengthW,
      EntryGetTextW,     EntryIsSelected,  EntrySetPicture,  EntryGetPictureSize,
      EntryGetUserData,  EntrySetUserData, EntryDefaultDraw, EntryDefaultTrack,
      EntryDefaultNotify};
  return kSuite;
}

}  // namespace host
