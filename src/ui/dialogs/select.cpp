// The list dialog whose caller supplies the buttons and what they do.
#include "ui/dialogs/select.h"

#include <algorithm>

#include "foundation/str_class.h"
#include "foundation/text.h"
#include "ui/framework/suites.h"
#include "ui/framework/utils.h"

namespace {

constexpr char kLayoutName[] = "wdgSelect";
constexpr uint32_t kLayout = 6400;
constexpr WDGItemID kListItem = WDGCode("list");
constexpr WDGItemID kMessageItem = WDGCode("msgs");
constexpr WDGItemID kButtonIds[] = {WDGCode("but1"), WDGCode("but2"), WDGCode("but3"),
                                    WDGCode("but4"), WDGCode("but5")};

CQSText TextOf(TZConstStr text) { return text ? CQSText::Adopt(QSTextFromTZStr(text)) : CQSText(); }

class CSelectList : public BaseWDGItem {
 public:
  CSelectList(WDGItem item, CSelectWDGDialog& owner) : BaseWDGItem(item, nullptr), owner_(owner) {}
  void Notify(WDGNotifier notifier) override {
    BaseWDGItem::Notify(notifier);
    owner_.updateState();
  }

 private:
  CSelectWDGDialog& owner_;
};

class CSelectButton : public BaseWDGItem {
 public:
  CSelectButton(WDGItem item, SelectDialogRecord& record, size_t row)
      : BaseWDGItem(item, nullptr), record_(record), row_(row) {}
  void Notify(WDGNotifier notifier) override {
    BaseWDGItem::Notify(notifier);
    if (IsNotification(notifier, kWDGUserChanged) && record_.buttons[row_].proc)
      record_.buttons[row_].proc(record_);
  }

 private:
  SelectDialogRecord& record_;
  size_t row_;
};

}  // namespace

CSelectWDGDialog::CSelectWDGDialog(SelectDialogRecord& record) : record_(record) {
  record_.dialog = this;
}

CSelectWDGDialog::~CSelectWDGDialog() { record_.dialog = nullptr; }

bool CSelectWDGDialog::displayModal() { return RunModal(kLayoutName, kLayout) == kWDGOKItem; }

void CSelectWDGDialog::InitSelf() {
  list_ = std::make_unique<CSelectList>(Item(kListItem), *this);
  if (record_.title) WDGUtils::SetQSText(handle(), TextOf(record_.title).get());
  WDGUtils::SetQSText(Item(kMessageItem), TextOf(record_.message).get());
  for (size_t row = 0; row < std::size(kButtonIds); ++row) {
    const WDGItem item = Item(kButtonIds[row]);
    if (!item) continue;
    const SelectDialogRecord::Button& button = record_.buttons[row];
    if (!button.shown) {
      getWDGItem()->Show(item, false);
      continue;
    }
    if (button.label) WDGUtils::SetQSText(item, TextOf(button.label).get());
    buttons_[row] = std::make_unique<CSelectButton>(item, record_, row);
  }
  // The caller fills the list from its state procedure.
  updateState();
}

bool CSelectWDGDialog::Validate() { return !record_.validate || record_.validate(record_) != 0; }

void CSelectWDGDialog::DestroySelf() {
  record_.result = getSelection();
  for (auto& button : buttons_) button.reset();
  list_.reset();
}

void CSelectWDGDialog::updateState() {
  if (record_.state) record_.state(record_);
}

void CSelectWDGDialog::clearItems() {
  while (numItems() > 0) deleteItem(numItems() - 1);
}

int32_t CSelectWDGDialog::insertItem(TZConstStr text, int32_t index) {
  if (!text || TZStrIsNull(text)) return -1;
  if (index < 0 || index > numItems()) index = numItems();
  const WDGItem list = Item(kListItem);
  const WDGEntry entry = getWDGList()->InsertEntry(list, index);
  const CQSText shown = TextOf(text);
  WDGUtils::SetQSText(entry, shown.get());
  texts_.insert(texts_.begin() + index, shown.Units());
  return getWDGEntry()->GetIndex(entry);
}

bool CSelectWDGDialog::deleteItem(int32_t index) {
  if (index < 0 || index >= numItems()) return false;
  getWDGEntry()->Destroy(getWDGList()->IndexEntry(Item(kListItem), index));
  texts_.erase(texts_.begin() + index);
  return true;
}

int32_t CSelectWDGDialog::findItem(TZConstStr text) const {
  const std::u16string wanted = TZStrUnits(text);
  const auto found = std::ranges::find(texts_, wanted);
  return found == texts_.end() ? -1 : static_cast<int32_t>(found - texts_.begin());
}

void CSelectWDGDialog::selectItem(int32_t index, bool select) {
  if (numItems() == 0) return;
  index = std::clamp(index, 0, numItems() - 1);
  getWDGEntry()->Select(getWDGList()->IndexEntry(Item(kListItem), index), select);
}

int32_t CSelectWDGDialog::numItems() const { return static_cast<int32_t>(texts_.size()); }

void CSelectWDGDialog::itemLabel(int32_t index, TZStr text) const {
  if (!text || index < 0 || index >= numItems()) return;
  const std::u16string& units = texts_[static_cast<size_t>(index)];
  TZStrSetHostEndianUCSBytesWithSize(text, units.data(),
                                     static_cast<int32_t>(units.size() * sizeof(char16_t)));
}

void CSelectWDGDialog::setMessage(TZConstStr text) {
  WDGUtils::SetQSText(Item(kMessageItem), TextOf(text).get());
}

int32_t CSelectWDGDialog::getSelection() const {
  const WDGItem list = Item(kListItem);
  if (!list) return -1;
  const WDGEntry active = getWDGList()->GetActiveEntry(list);
  return active ? getWDGEntry()->GetIndex(active) : -1;
}

void CSelectWDGDialog::enableButton(int32_t button, bool enable) {
  if (button < 0 || button >= static_cast<int32_t>(std::size(kButtonIds))) return;
  if (const WDGItem item = Item(kButtonIds[button])) getWDGItem()->Enable(item, enable);
}
