// Moving text between host texts and items, fitting items to their text, and filling lists.
#pragma once

#include <span>

#include "foundation/text.h"
#include "tezra/host/dialogs.h"

namespace WDGUtils {

// A null text sets the empty string.
void SetQSText(WDGItem item, QSConstText text);
void SetQSText(WDGDialog dialog, QSConstText text);
void SetQSText(WDGEntry entry, QSConstText text);
// Empty when the item has no text or cannot be read.
CQSText GetQSText(WDGItem item);

// Sets the text and the height that it needs, at most maxHeight, and moves the items below by as
// much, growing the dialog too. An empty text hides the item and closes its gap when allowShrink.
void SetTextAndResize(WDGItem item, QSConstText text, std::span<const WDGItemID> ignore,
                      bool allowShrink, bool resizeDialog, int32_t maxHeight = 0);

// A new entry at the end.
WDGEntry AddStringToItemList(WDGItem list, QSConstText text, bool select, int32_t entryId);

}  // namespace WDGUtils
