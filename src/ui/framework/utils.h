// Moving text between host texts and items, fitting items to their text, and filling lists.
#pragma once

#include <span>

#include "foundation/str.h"
#include "foundation/string_ids.h"
#include "foundation/text.h"
#include "tezra/host/dialogs.h"

namespace WDGUtils {

// A null text sets the empty string.
void SetQSText(WDGItem item, QSConstText text);
void SetQSText(WDGDialog dialog, QSConstText text);
void SetQSText(WDGEntry entry, QSConstText text);
// Empty when the item has no text or cannot be read.
CQSText GetQSText(WDGItem item);
// The dialog's title.
CQSText GetQSText(WDGDialog dialog);
// The texts of list entries, which are empty as well when they cannot be read.
void SetQSText(WDGListEntry entry, QSConstText text);
CQSText GetQSText(WDGEntry entry);
CQSText GetQSText(WDGListEntry entry);

// Sets the text and the height that it needs, at most maxHeight, and moves the items below by as
// much, growing the dialog too. An empty text hides the item and closes its gap when allowShrink.
void SetTextAndResize(WDGItem item, QSConstText text, std::span<const WDGItemID> ignore,
                      bool allowShrink, bool resizeDialog, int32_t maxHeight = 0);
void SetTextAndResize(WDGItem item, TZConstStr text, std::span<const WDGItemID> ignore,
                      bool allowShrink, bool resizeDialog, int32_t maxHeight = 0);

// The same from a record or a localised string; null reads as empty.
void SetTZStrText(WDGItem item, TZConstStr text);
void SetTZStrText(WDGEntry entry, TZConstStr text);
void SetTZStrText(WDGListEntry entry, TZConstStr text);
void SetItemText(WDGItem item, StrIDS id);
void SetDialogText(WDGDialog dialog, StrIDS id);
// A new record of the item's text; null when it cannot be read.
TZStr GetTZStrText(WDGItem item);
TZStr GetTZStrText(WDGEntry entry);
TZStr GetTZStrText(WDGListEntry entry);
// Gives the item the height that the text needs at its width; none for an empty text.
void ResizeItemToFitText(WDGItem item, QSConstText text);
void ResizeItemToFitText(WDGItem item, TZConstStr text);

// A new entry at the end.
WDGEntry AddStringToItemList(WDGItem list, QSConstText text, bool select, int32_t entryId);
WDGEntry AddStringToItemList(WDGItem list, std::u16string_view text, bool select, int32_t entryId);
WDGEntry AddStringToItemList(WDGItem list, StrIDS id, bool select, int32_t entryId);
WDGEntry AddStringToItemList(WDGItem list, TZConstStr text, bool select, int32_t entryId);
// A new entry before the first whose text sorts after it, letter case aside; first for null.
WDGEntry InsertStringToItemList(WDGItem list, QSConstText text, bool select, int32_t entryId);
WDGEntry InsertStringToItemList(WDGItem list, StrIDS id, bool select, int32_t entryId);
WDGEntry InsertStringToItemList(WDGItem list, std::u16string_view text, bool select,
                                int32_t entryId);
// Shows the picture of that id, and that name unless it is null, before the entry's text: a PNG
// file among the resources of the plug-in's language, or else of the plug-in itself. False when
// there is no such picture.
bool AddPictureToItem(WDGEntry entry, uint32_t pictureId, const char* pictureName);
// A line after the last entry, which is never selected.
WDGEntry AddSeparatorToItemList(WDGItem list);
// Selects the entry, or deselects it, the way its list selects: in a list of one selection the
// entry selected before is deselected.
void SmartSelect(WDGEntry entry, bool select);
// Selects every entry of a list of several selections, or deselects every entry of any list;
// answers the number of entries. A list of one selection is left alone when asked to select all.
int32_t SelectAllEntries(WDGItem list, bool select);
void RemoveAllEntries(WDGItem list);
// The same for hierarchy lists, in which selecting an entry deselects every other of the whole
// list, from its top level down.
WDGListEntry AddStringToItemHierarchyList(WDGHierarchyList list, QSConstText text, bool select,
                                          int32_t entryId);
void SmartSelect(WDGListEntry entry, bool select);
void RemoveAllEntriesFromHierarchy(WDGHierarchyList list);
// Whether the host has a dialog manager.
bool IsWDGAvailable();

// How a list shows its entries: one of them (pop-up), all of them (list box), or a field of text
// with the entries to choose from (text-edit pop-up).
enum class ListKind { kPopup = 1, kListBox = 2, kTextEditPopup = 3 };
ListKind GetItemListKind(WDGItem list);

// Null, -1 and the text left alone when no entry is selected; a text-edit pop-up then gives its
// field's text.
WDGEntry GetSelectedEntry(WDGItem list);
int32_t GetIndexOfSelectedEntry(WDGItem list);
void GetTextOfSelectedEntry(WDGItem list, CQSText& text);
void SetSelectedEntryByIndex(WDGItem list, int32_t index);
// The first entry whose text is the same but for letter case; false when none is.
bool SetSelectedEntryByText(WDGItem list, QSConstText text);

}  // namespace WDGUtils
