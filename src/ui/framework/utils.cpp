// Texts, sizes and list entries of items.
#include "ui/framework/utils.h"

#include <algorithm>

#include "foundation/ascii.h"
#include "foundation/extension.h"
#include "foundation/host_error.h"
#include "foundation/unix/language.h"
#include "ui/framework/suites.h"

namespace WDGUtils {
namespace {

// Puts text into dialogs, items and list entries, reads it back, fits item heights to it, and
// fills, searches and empties lists. Text on its way to the host passes through UnitsFor, which
// normalises line ends and turns null into an empty string; records, string ids and UTF-16 views
// are first made into a QSConstText. Entries of plain lists are made by PutEntry, and a new entry
// that is to be selected goes through SmartSelect, which keeps single-selection lists to one
// selected entry.
std::u16string UnitsFor(QSConstText text) {
  if (!text) return {};
  CQSText copy(text);
  copy.normalizeEndOfLineFast();
  return copy.Units();
}

bool Ignored(WDGItemID id, std::span<const WDGItemID> ignore) {
  return std::ranges::find(ignore, id) != ignore.end();
}

CQSText Localised(StrIDS id) {
  CQSText text;
  text.set(id);
  return text;
}

// Letter case aside, for sorting.
std::u16string FoldedUnits(std::u16string units) {
  for (char16_t& unit : units) {
    // Only ASCII units are folded. The test also guards the cast to char, which would cut U+0141
    // down to 0x41 and make it sort as an "a".
    if (unit < 0x80) unit = static_cast<char16_t>(AsciiLower(static_cast<char>(unit)));
  }
  return units;
}

// Unlike ReadText, this has no check of its own, so it needs a valid entry and an acquired entry
// suite. The buffer has one unit more than the text for the terminator, dropped again at the end:
// "abc" is read into 4 units and comes back as 3.
std::u16string EntryText(WDGEntry entry) {
  std::u16string units(static_cast<size_t>(getWDGEntry()->GetTextLengthW(entry)) + 1, u'\0');
  getWDGEntry()->GetTextW(entry, units.data(), static_cast<int32_t>(units.size()));
  units.pop_back();
  return units;
}

// Defined further down, where the unnamed namespace is reopened; the Add and Insert functions in
// between need the declaration.
WDGEntry PutEntry(WDGItem list, int32_t index, QSConstText text, bool select, int32_t entryId);

}  // namespace

void SetQSText(WDGItem item, QSConstText text) {
  // The temporary string lives until the end of the whole statement, so the pointer from c_str()
  // is valid throughout the host's call.
  if (item) getWDGItem()->SetTextW(item, UnitsFor(text).c_str());
}

void SetQSText(WDGDialog dialog, QSConstText text) {
  if (dialog) getWDGDialog()->SetTextW(dialog, UnitsFor(text).c_str());
}

void SetQSText(WDGEntry entry, QSConstText text) {
  if (entry) getWDGEntry()->SetTextW(entry, UnitsFor(text).c_str());
}

namespace {

// The text of a handle of a suite that reads texts as UTF-16 units; empty when it cannot be read.
template <class Suite, class Handle>
CQSText ReadText(const Suite* suite, Handle handle) {
  CQSText result(std::u16string_view{});
  if (!handle || !suite) return result;
  IgnoreErrors([&] {
    const int32_t length = suite->GetTextLengthW(handle);
    // A length of zero or less leaves the result empty, and no buffer is made from a negative
    // size.
    if (length <= 0) return;
    std::u16string units(static_cast<size_t>(length) + 1, u'\0');
    suite->GetTextW(handle, units.data(), length + 1);
    units.resize(static_cast<size_t>(length));
    // Assigned as the last step, so a read that is cut short by an error leaves the empty text in
    // place.
    result = CQSText(units);
  });
  return result;
}

// The handle's type picks the GetQSText overload, so one body serves items, entries and list
// entries. The answer stays null for a null handle or when an error interrupts the conversion.
template <class Handle>
TZStr ReadTZStr(Handle handle) {
  if (!handle) return nullptr;
  TZStr result = nullptr;
  IgnoreErrors([&] { result = TZStrNewFromQSText(GetQSText(handle).get()); });
  return result;
}

}  // namespace

CQSText GetQSText(WDGDialog dialog) { return ReadText(getWDGDialog(), dialog); }
CQSText GetQSText(WDGEntry entry) { return ReadText(getWDGEntry(), entry); }
CQSText GetQSText(WDGListEntry entry) { return ReadText(getWDGListEntry(), entry); }

void SetQSText(WDGListEntry entry, QSConstText text) {
  // The suite is tested here as well, because the list-entry suite is not among those that
  // IsWDGAvailable looks at.
  if (entry && getWDGListEntry()) getWDGListEntry()->SetTextW(entry, UnitsFor(text).c_str());
}

void SetTZStrText(WDGListEntry entry, TZConstStr text) {
  // The temporary CQSText holds the text made from the record until SetQSText has returned. A null
  // record goes on as a null text, which clears the entry.
  SetQSText(entry, CQSText::Adopt(text ? QSTextFromTZStr(text) : nullptr).get());
}

TZStr GetTZStrText(WDGEntry entry) { return ReadTZStr(entry); }
TZStr GetTZStrText(WDGListEntry entry) { return ReadTZStr(entry); }

CQSText GetQSText(WDGItem item) { return ReadText(getWDGItem(), item); }

// Works out by how much the item's lower edge moves, then shifts the edges at or below the old one
// by that distance. With an item from 100 to 120 whose text needs 45, the distance is 25: an item
// at 130 moves to 155, while a frame from 90 to 200 keeps its top and stretches to 225. Items in
// ignore are neither moved nor counted as the next one below.
void SetTextAndResize(WDGItem item, QSConstText text, std::span<const WDGItemID> ignore,
                      bool allowShrink, bool resizeDialog, int32_t maxHeight) {
  if (!item) return;
  const WDGItemSuite* items = getWDGItem();
  const WDGDialogSuite* dialogs = getWDGDialog();
  const WDGDialog dialog = items->GetDialog(item);
  const WDGItemID self = items->GetID(item);
  // Taken before anything changes, since all later comparisons are with the old lower edge.
  const WDGRect old = items->GetBoundsRect(item);
  const std::u16string units = UnitsFor(text);

  int32_t distance = 0;
  if (units.empty()) {
    items->Show(item, false);
    // Stands for "nothing found below", so it has to be larger than any real coordinate in the
    // dialog.
    int32_t next = 100000;
    for (WDGItem other = dialogs->GetItem(dialog, -1); other;
         other = dialogs->GetNextItem(dialog, other)) {
      const WDGItemID id = items->GetID(other);
      const int32_t top = items->GetBoundsRect(other).top;
      if (id != self && !Ignored(id, ignore) && top > old.bottom) next = std::min(next, top);
    }
    // The nearest item below is to move up to where the hidden one began: for an item from 100 to
    // 120 and a next top of 130 the distance is -30. With nothing below, only the item's own
    // height, 20, is taken away.
    distance = old.top - (next == 100000 ? old.bottom : next);
  } else {
    items->Show(item, true);
    int32_t height = items->MeasureTextHeight(item, units.c_str(), old.right - old.left);
    // A maxHeight of zero or less sets no limit.
    if (maxHeight > 0) height = std::min(height, maxHeight);
    WDGRect fitted = old;
    fitted.bottom = old.top + height;
    items->SetBoundsRect(item, fitted);
    distance = fitted.bottom - old.bottom;
  }
  // Without allowShrink a negative distance moves nothing else, although a shorter text has
  // already reduced the item's own height.
  if (distance != 0 && (distance > 0 || allowShrink)) {
    if (resizeDialog) {
      WDGRect bounds = dialogs->GetBoundsRect(dialog);
      bounds.bottom += distance;
      dialogs->SetBoundsRect(dialog, bounds);
    }
    constexpr int32_t kPinned = 32767;  // An edge there stays.
    for (WDGItem other = dialogs->GetItem(dialog, -1); other;
         other = dialogs->GetNextItem(dialog, other)) {
      const WDGItemID id = items->GetID(other);
      if (id == self || Ignored(id, ignore)) continue;
      WDGRect r = items->GetBoundsRect(other);
      // Top and bottom are tested separately, so an item that encloses the changed one is
      // stretched or shortened instead of moved.
      if (r.top >= old.bottom && r.top != kPinned) r.top += distance;
      if (r.bottom >= old.bottom && r.bottom != kPinned) r.bottom += distance;
      // Keeps a rectangle from turning inside out. If the old bottom was 120 and the distance is
      // -30, an item from 110 to 125 keeps its top but would get a bottom of 95; it ends at 110
      // with no height.
      r.bottom = std::max(r.bottom, r.top);
      items->SetBoundsRect(other, r);
    }
  }
  // These are the same normalised units that were measured, so the height fits what is shown.
  items->SetTextW(item, units.c_str());
}

void SetTZStrText(WDGItem item, TZConstStr text) {
  SetQSText(item, CQSText::Adopt(text ? QSTextFromTZStr(text) : nullptr).get());
}

void SetTZStrText(WDGEntry entry, TZConstStr text) {
  SetQSText(entry, CQSText::Adopt(text ? QSTextFromTZStr(text) : nullptr).get());
}

void SetItemText(WDGItem item, StrIDS id) { SetQSText(item, Localised(id).get()); }

void SetDialogText(WDGDialog dialog, StrIDS id) { SetQSText(dialog, Localised(id).get()); }

TZStr GetTZStrText(WDGItem item) { return ReadTZStr(item); }

// Changes only the lower edge. The text itself is not set and no other item moves, which is where
// this differs from SetTextAndResize.
void ResizeItemToFitText(WDGItem item, QSConstText text) {
  if (!item) return;
  const WDGItemSuite* items = getWDGItem();
  WDGRect bounds = items->GetBoundsRect(item);
  const std::u16string units = UnitsFor(text);
  const int32_t height =
      units.empty() ? 0 : items->MeasureTextHeight(item, units.c_str(), bounds.right - bounds.left);
  // Bounds that already fit are left untouched.
  if (height == bounds.bottom - bounds.top) return;
  bounds.bottom = bounds.top + height;
  items->SetBoundsRect(item, bounds);
}

void ResizeItemToFitText(WDGItem item, TZConstStr text) {
  ResizeItemToFitText(item, CQSText::Adopt(text ? QSTextFromTZStr(text) : nullptr).get());
}

void SetTextAndResize(WDGItem item, TZConstStr text, std::span<const WDGItemID> ignore,
                      bool allowShrink, bool resizeDialog, int32_t maxHeight) {
  SetTextAndResize(item, CQSText::Adopt(text ? QSTextFromTZStr(text) : nullptr).get(), ignore,
                   allowShrink, resizeDialog, maxHeight);
}

WDGEntry AddStringToItemList(WDGItem list, TZConstStr text, bool select, int32_t entryId) {
  return AddStringToItemList(list, CQSText::Adopt(text ? QSTextFromTZStr(text) : nullptr).get(),
                             select, entryId);
}

WDGEntry AddStringToItemList(WDGItem list, QSConstText text, bool select, int32_t entryId) {
  // Index -1 appends to the end of the list.
  return PutEntry(list, -1, text, select, entryId);
}

WDGEntry AddStringToItemList(WDGItem list, std::u16string_view text, bool select, int32_t entryId) {
  return PutEntry(list, -1, CQSText(text).get(), select, entryId);
}

WDGEntry AddStringToItemList(WDGItem list, StrIDS id, bool select, int32_t entryId) {
  return PutEntry(list, -1, Localised(id).get(), select, entryId);
}

// Searches from the front for the first entry that sorts after the text, so the list has to be in
// folded order already. The order is that of the UTF-16 units, not of a language.
WDGEntry InsertStringToItemList(WDGItem list, QSConstText text, bool select, int32_t entryId) {
  if (!list) return nullptr;
  int32_t index = 0;
  if (text) {
    const int32_t count = getWDGList()->CountEntries(list);
    const std::u16string sought = FoldedUnits(UnitsFor(text));
    // Equal texts count as sorting before, so a new one lands behind them: "Courier" put into
    // "Arial", "courier", "Times" gets index 2. The count is tested first, so no entry past the
    // end is read.
    while (index < count && FoldedUnits(EntryText(getWDGList()->IndexEntry(list, index))) <= sought)
      ++index;
  }
  return PutEntry(list, index, text, select, entryId);
}

WDGEntry InsertStringToItemList(WDGItem list, StrIDS id, bool select, int32_t entryId) {
  return InsertStringToItemList(list, Localised(id).get(), select, entryId);
}

WDGEntry InsertStringToItemList(WDGItem list, std::u16string_view text, bool select,
                                int32_t entryId) {
  return InsertStringToItemList(list, CQSText(text).get(), select, entryId);
}

bool AddPictureToItem(WDGEntry entry, uint32_t pictureId, const char* pictureName) {
  if (!entry) return false;
  // The order decides which picture wins: the language's module is asked first, and the plug-in's
  // own only if that is null or lacks the picture.
  for (const ResourceModule module : {mdGetLocaleDependentResourceHandle(), gHandle}) {
    if (!module) continue;
    if (const Resource picture = VntFindResource(module, pictureId, kPictureType, pictureName)) {
      getWDGEntry()->SetPicture(entry, VntLoadResource(module, picture),
                                VntSizeofResource(module, picture));
      return true;
    }
  }
  return false;
}

WDGEntry AddSeparatorToItemList(WDGItem list) {
  return list ? getWDGList()->InsertSeparator(list, -1) : nullptr;
}

void SmartSelect(WDGEntry entry, bool select) {
  if (!entry) return;
  const WDGEntrySuite* entries = getWDGEntry();
  const WDGItem list = entries->GetList(entry);
  // Deselecting never affects other entries, and neither does selecting in a list that allows
  // several, so the walk is needed only here.
  if (select && (getWDGItem()->GetStyle(list) & kWDGStyleSeveralSelected) == 0) {
    for (int32_t index = 0, count = getWDGList()->CountEntries(list); index < count; ++index) {
      const WDGEntry other = getWDGList()->IndexEntry(list, index);
      if (other != entry && entries->IsSelected(other)) entries->Select(other, false);
    }
  }
  entries->Select(entry, select);
}

int32_t SelectAllEntries(WDGItem list, bool select) {
  if (!list) return 0;
  const int32_t count = getWDGList()->CountEntries(list);
  // The number of entries is answered even though nothing was selected.
  if (select && (getWDGItem()->GetStyle(list) & kWDGStyleSeveralSelected) == 0) return count;
  for (int32_t index = 0; index < count; ++index) {
    getWDGEntry()->Select(getWDGList()->IndexEntry(list, index), select);
  }
  return count;
}

// Destroys the first entry as many times as there were entries at the start, relying on the others
// to move up. An index that counted upwards would skip every second one.
void RemoveAllEntries(WDGItem list) {
  if (!list) return;
  for (int32_t count = getWDGList()->CountEntries(list); count > 0; --count) {
    getWDGEntry()->Destroy(getWDGList()->IndexEntry(list, 0));
  }
}

// Answers null without adding anything when either hierarchy suite is absent.
WDGListEntry AddStringToItemHierarchyList(WDGHierarchyList list, QSConstText text, bool select,
                                          int32_t entryId) {
  const WDGHierarchyListSuite* lists = getWDGHierarchyList();
  const WDGListEntrySuite* entries = getWDGListEntry();
  if (!list || !lists || !entries) return nullptr;
  const WDGListEntry entry = lists->InsertEntry(list, -1);
  entries->SetTextW(entry, UnitsFor(text).c_str());
  entries->SetID(entry, entryId);
  if (select) SmartSelect(entry, true);
  return entry;
}

void SmartSelect(WDGListEntry entry, bool select) {
  const WDGHierarchyListSuite* lists = getWDGHierarchyList();
  const WDGListEntrySuite* entries = getWDGListEntry();
  if (!entry || !lists || !entries) return;
  if (select) {
    // Climbs from the entry's own list to the outermost one, because the selection to be cleared
    // may lie in another branch.
    WDGHierarchyList top = entries->GetList(entry);
    while (const WDGListEntry parent = lists->GetParentEntry(top)) top = entries->GetList(parent);
    // Each deselection shortens the list of selected entries, so index 0 is always the next. The
    // entry itself may be among them; the last line selects it again.
    for (int32_t count = lists->NumberOfSelectedEntries(top); count > 0; --count) {
      entries->Select(lists->IndexSelectedEntry(top, 0), false);
    }
  }
  entries->Select(entry, select);
}

void RemoveAllEntriesFromHierarchy(WDGHierarchyList list) {
  const WDGHierarchyListSuite* lists = getWDGHierarchyList();
  if (!list || !lists) return;
  for (int32_t count = lists->CountEntries(list); count > 0; --count) {
    getWDGListEntry()->Destroy(lists->IndexEntry(list, 0));
  }
}

// Most functions for items and plain lists call these suites without a null check, so this must
// hold before they are given a handle that is not null.
bool IsWDGAvailable() { return getWDGItem() && getWDGList() && getWDGEntry(); }

namespace {

// The entry gets its text and tag before it is selected, so it is complete by the time the
// selection changes.
WDGEntry PutEntry(WDGItem list, int32_t index, QSConstText text, bool select, int32_t entryId) {
  if (!list) return nullptr;
  const WDGEntry entry = getWDGList()->InsertEntry(list, index);
  SetQSText(entry, text);
  getWDGEntry()->SetTag(entry, entryId);
  if (select) SmartSelect(entry, true);
  return entry;
}

}  // namespace

ListKind GetItemListKind(WDGItem list) {
  // A string_view compares characters rather than addresses. A type other than the two tested
  // below counts as a pop-up.
  const std::string_view type = list ? getWDGItem()->GetItemType(list) : "";
  if (type == kWDGListBoxType) return ListKind::kListBox;
  if (type == kWDGTextEditPopupType) return ListKind::kTextEditPopup;
  return ListKind::kPopup;
}

WDGEntry GetSelectedEntry(WDGItem list) {
  return list ? getWDGList()->GetActiveEntry(list) : nullptr;
}

int32_t GetIndexOfSelectedEntry(WDGItem list) {
  const WDGEntry entry = GetSelectedEntry(list);
  return entry ? getWDGEntry()->GetIndex(entry) : -1;
}

// With no selection, only a text-edit pop-up sets the text. For other lists the caller's value
// survives, so it should hold a sensible default beforehand.
void GetTextOfSelectedEntry(WDGItem list, CQSText& text) {
  const WDGEntry entry = GetSelectedEntry(list);
  if (!entry) {
    if (GetItemListKind(list) == ListKind::kTextEditPopup) text = GetQSText(list);
    return;
  }
  text = CQSText(std::u16string_view(EntryText(entry)));
}

void SetSelectedEntryByIndex(WDGItem list, int32_t index) {
  if (!list) return;
  // An index for which the list has no entry leaves the selection as it was.
  if (const WDGEntry entry = getWDGList()->IndexEntry(list, index)) SmartSelect(entry, true);
}

bool SetSelectedEntryByText(WDGItem list, QSConstText text) {
  if (!list) return false;
  const WDGEntry entry = getWDGList()->FindEntryW(list, UnitsFor(text).c_str(), true);
  // When nothing matches, the earlier selection stays.
  if (entry) SmartSelect(entry, true);
  return entry != nullptr;
}

}  // namespace WDGUtils
