// The sites of a document, in a dialog that can grow but not shrink below its least size.
#include "ui/dialogs/entry_list.h"

#include "foundation/percent_encoding.h"
#include "foundation/text.h"
#include "tezra/host/application.h"
#include "ui/framework/dialog.h"
#include "ui/framework/suites.h"
#include "ui/framework/utils.h"

namespace {

// Fills a modal dialog with a list of sites and one address, and keeps its items in step when the
// user resizes it. A bounds notification leads to ReSize, which compares the new size with the one
// last applied and shifts or stretches the items by the difference. That remembered size must
// therefore match what the items were last laid out for.
constexpr char kLayoutName[] = "wdgEntryList";
constexpr uint32_t kLayout = 5703;
constexpr WDGItemID kListItem = WDGCode("list");
constexpr WDGItemID kAddressItem = WDGCode("ent1");
constexpr WDGItemID kAddressLabel = WDGCode("ent0");
constexpr WDGItemID kDescriptionItem = WDGCode("desc");
constexpr WDGItemID kOkItem = WDGCode("ok  ");
constexpr int32_t kLeastWidth = 420;
constexpr int32_t kLeastHeight = 300;

class CEntryList : public CQorvWDGDialog {
 public:
  CEntryList(QVDoc window, const std::vector<std::string>& sites, std::string address)
      : CQorvWDGDialog(window), sites_(sites), address_(std::move(address)) {}

  void InitSelf() override {
    // The layout is taken to start at its least size; the first resize is measured from here.
    current_ = {0, 0, kLeastWidth, kLeastHeight};
    for (const std::string& site : sites_) {
      WDGUtils::AddStringToItemList(Item(kListItem), CQSText::FromUtf8(site).get(), false, 0);
    }
    // As it is opened: with its fragment, and escapes only where a URL may not have the byte.
    const std::string shown = PercentEncoded(address_, EscapeSet::kUrlExceptHash);
    WDGUtils::SetQSText(Item(kAddressItem), CQSText::FromUtf8(shown).get());
    getWDGDialog()->SetMinSize(handle(), kLeastWidth, kLeastHeight);
  }

  bool Validate() override { return true; }
  void DestroySelf() override {}

  void Notify(WDGNotifier notifier) override {
    CQorvWDGDialog::Notify(notifier);
    if (IsNotification(notifier, kWDGBoundsChanged))
      ReSize(getWDGDialog()->GetBoundsRect(handle()));
  }

 private:
  // The list grows with the dialog; what lies below it moves down.
  void ReSize(WDGRect r) {
    // Both sizes are held to the minimum before comparing. From 420 by 300 to 500 by 350 gives dx
    // 80 and dy 50; a later report of 400 by 280 counts as 420 by 300 and gives -80 and -50.
    const int32_t dx = std::max(r.right - r.left, kLeastWidth) - (current_.right - current_.left);
    const int32_t dy = std::max(r.bottom - r.top, kLeastHeight) - (current_.bottom - current_.top);
    // A dialog that was only moved keeps its size and needs no new layout.
    if (dx == 0 && dy == 0) return;
    current_ = {r.left, r.top, r.left + std::max(r.right - r.left, kLeastWidth),
                r.top + std::max(r.bottom - r.top, kLeastHeight)};
    const WDGItemSuite* items = getWDGItem();
    const auto change = [&](WDGItemID id, int32_t left, int32_t top, int32_t right,
                            int32_t bottom) {
      // An item that the layout lacks is passed over.
      if (const WDGItem item = Item(id)) {
        const WDGRect b = items->GetBoundsRect(item);
        items->SetBoundsRect(item,
                             {b.left + left, b.top + top, b.right + right, b.bottom + bottom});
      }
    };
    // Equal amounts on opposite edges move an item, while an amount on the right or bottom edge
    // alone stretches it. So the address moves down and widens, and OK keeps its size and follows
    // the corner.
    change(kListItem, 0, 0, dx, dy);
    change(kDescriptionItem, 0, 0, dx, 0);
    change(kAddressLabel, 0, dy, dx, dy);
    change(kAddressItem, 0, dy, dx, dy);
    change(kOkItem, dx, dy, dx, dy);
  }

  // Refers to the caller's vector, which lasts through the modal run; the address is the dialog's
  // own copy.
  const std::vector<std::string>& sites_;
  std::string address_;
  WDGRect current_;
};

}  // namespace

void ShowEntryList(PDDoc document, const std::vector<std::string>& sites,
                   const std::string& address) {
  CEntryList dialog(HostApplication_DocFromPDDoc(document), sites, address);
  dialog.RunModal(kLayoutName, kLayout);
}
