// The built-in editor: a dialog that keeps its size and place, and goes to a line.
#include "ui/dialogs/builtin_editor.h"

#include <algorithm>
#include <memory>

#include "foundation/local_strings.h"
#include "tezra/host/application.h"
#include "tezra/host/shell.h"
#include "ui/dialogs/script_text_item.h"
#include "ui/framework/dialog.h"
#include "ui/framework/suites.h"
#include "ui/framework/utils.h"

namespace {

// Runs a modal editor over a record that the caller owns: InitSelf fills the items from it, and
// ValidateAndSave puts the edited text back and asks the record's validator. Size changes reach
// ReSize through Notify, and the items are shifted by the difference from the size held in
// current_. The flags ready_ and resizing_ keep notices that come during setup, or during the
// shifting itself, from starting another round.
constexpr char kLayoutName[] = "wdgJSEdit";
constexpr uint32_t kLayout = 6100;
constexpr int32_t kStyle = 10;
constexpr WDGItemID kTextItem = WDGCode("text");
constexpr WDGItemID kStatusItem = WDGCode("stat");
constexpr WDGItemID kMessageItem = WDGCode("dsc2");
constexpr WDGItemID kGotoItem = WDGCode("goto");
constexpr WDGItemID kFrameItem = WDGCode("ctx1");
constexpr int32_t kLeastWidth = 488;
constexpr int32_t kLeastHeight = 400;
constexpr char kBoundsSection[] = "JSEditDialogProps";

WDGRect Moved(WDGRect r, int32_t dx, int32_t dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

class CJSEdit : public CQorvWDGDialog {
 public:
  // The record is held by reference and must outlive the dialog.
  explicit CJSEdit(_TextDialogDataRec& record) : record_(record) {}

  void InitSelf() override {
    if (const WDGItem message = Item(kMessageItem)) {
      WDGUtils::SetQSText(message, CQSText(record_.message).get());
    }
    if (const WDGItem status = Item(kStatusItem)) WDGUtils::SetQSText(status, nullptr);
    if (const WDGItem text = Item(kTextItem)) {
      text_ = std::make_unique<CJSEditTextItem>(text, document(), Item(kStatusItem));
      // An empty input skips miSetText, so only a script that the item refuses ends the dialog.
      if (!record_.input.isEmpty() && !text_->miSetText(record_.input.get(), IDS_EDITDIALOG_FULL)) {
        // An empty item must not be taken for the script.
        getWDGDialog()->EndModal(handle(), kWDGCancelItem);
      }
      getWDGItem()->Activate(text, true);
      text_->UpdatePositionStatus();
    }
    getWDGDialog()->SetMinSize(handle(), kLeastWidth, kLeastHeight);
    // ReSize works by differences, so it needs the size that the items are laid out for. From this
    // start, saved bounds of 600 by 500 give dx = 112 and dy = 100.
    current_ = {0, 0, kLeastWidth, kLeastHeight};
    ReSize(GetPrefBounds());
    ready_ = true;
  }

  WDGRect GetPrefBounds() override {
    const int32_t top = HostApplication_GetPrefInteger(kBoundsSection, "PositionTop", 100);
    const int32_t left = HostApplication_GetPrefInteger(kBoundsSection, "PositionLeft", 100);
    const int32_t width = HostApplication_GetPrefInteger(kBoundsSection, "PositionWidth", 488);
    const int32_t height = HostApplication_GetPrefInteger(kBoundsSection, "PositionHeight", 400);
    // The preferences hold a place and a size, not the far edges. The default size equals the
    // least size, so a first run shifts nothing.
    return {left, top, left + width, top + height};
  }

  void SetPrefBounds(WDGRect r) override {
    HostShell_SetPrefInteger(kBoundsSection, "PositionTop", r.top);
    HostShell_SetPrefInteger(kBoundsSection, "PositionLeft", r.left);
    HostShell_SetPrefInteger(kBoundsSection, "PositionWidth", r.right - r.left);
    HostShell_SetPrefInteger(kBoundsSection, "PositionHeight", r.bottom - r.top);
  }

  void Notify(WDGNotifier notifier) override {
    CQorvWDGDialog::Notify(notifier);
    // Before ready_ is set, current_ may have no size to compare with.
    if (!ready_ || resizing_) return;
    if (IsNotification(notifier, kWDGBoundsChanged)) {
      ReSize(getWDGDialog()->GetBoundsRect(handle()));
    } else if (IsNotification(notifier, kWDGUserChanged) &&
               getWDGNotifier()->GetItem(notifier) == Item(kGotoItem) && text_) {
      text_->Goto();
    }
  }

  bool ValidateAndSave() override {
    CQSText edited = WDGUtils::GetQSText(Item(kTextItem));
    edited.normalizeEndOfLineFast();
    // The text is stored before the validator runs, since the validator is given nothing but the
    // record. It stays there even when it is refused.
    record_.output = std::move(edited);
    // A record without a validator accepts any text.
    if (!record_.validate || record_.validate(record_)) return true;
    // An errorLine of 3 goes to SelectLine as 2. Zero or less selects nothing.
    if (text_ && record_.errorLine > 0) text_->SelectLine(record_.errorLine - 1);
    // The message is read again here because the validator may have changed it.
    WDGUtils::SetQSText(Item(kMessageItem), CQSText(record_.message).get());
    return false;
  }

  // text_ works on the dialog's items, so it goes with them and does not wait for the destructor,
  // which runs after RunModal.
  void DestroySelf() override { text_.reset(); }

 private:
  // Items keep their places for sizes under the least one.
  void ReSize(WDGRect r) {
    // Both sizes are held to the least one. Shrinking from a height of 500 to 300 counts as 400
    // and gives dy = -100; a further step to 250 gives 0.
    const int32_t dy = std::max(r.bottom - r.top, kLeastHeight) - (current_.bottom - current_.top);
    const int32_t dx = std::max(r.right - r.left, kLeastWidth) - (current_.right - current_.left);
    if (dx == 0 && dy == 0) return;
    resizing_ = true;
    // Records the bounded size, not the one asked for, so that the next difference starts from
    // where the items really are.
    current_ = {r.left, r.top, r.left + std::max(r.right - r.left, kLeastWidth),
                r.top + std::max(r.bottom - r.top, kLeastHeight)};
    const WDGItemSuite* items = getWDGItem();
    const auto grow = [&](WDGItemID id, bool widen, bool lengthen) {
      if (const WDGItem item = Item(id)) {
        WDGRect b = items->GetBoundsRect(item);
        if (widen) b.right += dx;
        if (lengthen) b.bottom += dy;
        items->SetBoundsRect(item, b);
      }
    };
    grow(kTextItem, true, true);
    grow(kFrameItem, true, true);
    // In a mirrored interface these items move only down or up. Otherwise a dx of 50 widens the
    // message by 50 and moves the status and the buttons 50 to the right.
    const int32_t mirrored = HostShell_IsUIMirrored() ? 0 : dx;
    if (const WDGItem message = Item(kMessageItem)) {
      WDGRect b = items->GetBoundsRect(message);
      items->SetBoundsRect(message, {b.left, b.top + dy, b.right + mirrored, b.bottom + dy});
    }
    for (const WDGItemID id : {kStatusItem, kWDGOKItem, kWDGCancelItem, kGotoItem}) {
      if (const WDGItem item = Item(id)) {
        items->SetBoundsRect(item, Moved(items->GetBoundsRect(item), mirrored, dy));
      }
    }
    resizing_ = false;
  }

  _TextDialogDataRec& record_;
  std::unique_ptr<CJSEditTextItem> text_;
  WDGRect current_;
  bool ready_ = false;
  bool resizing_ = false;
};

}  // namespace

bool InternalEditorDisplay(_TextDialogDataRec& record) {
  CJSEdit dialog(record);
  return dialog.RunModal(kLayoutName, kLayout, kStyle) == kWDGOKItem;
}
