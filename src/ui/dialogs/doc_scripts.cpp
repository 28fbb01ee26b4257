// The scripts of a document's JavaScript name tree, changed one at a time through the record's
// procedures, which write each change at once.
#include <map>
#include <memory>
#include <string>

#include "foundation/str_class.h"
#include "plugin/scripts/doc_script_procs.h"
#include "plugin/scripts/upcalls.h"
#include "ui/framework/dialog.h"
#include "ui/framework/suites.h"
#include "ui/framework/utils.h"

namespace {

// Shows the named scripts of one document in a modal dialog and lets the user add, edit or delete
// them through the record's procedures. The text in the name field is the key to everything:
// picking a list entry only copies its name there, and the selected entry, the script shown and
// the enabled buttons are then worked out from that field. The names and texts are a snapshot of
// the document, so after each successful change the list is emptied and the snapshot read again.
// The caller learns only whether something changed.
constexpr char kLayoutName[] = "wdgJSDoc";
constexpr uint32_t kLayout = 6300;
constexpr WDGItemID kListItem = WDGCode("lst1");
constexpr WDGItemID kNameItem = WDGCode("nme1");
constexpr WDGItemID kScriptItem = WDGCode("scr1");
constexpr WDGItemID kAddItem = WDGCode("add1");
constexpr WDGItemID kEditItem = WDGCode("edt1");
constexpr WDGItemID kDeleteItem = WDGCode("del1");

// Declared ahead because the template below takes a pointer to one of its member functions as a
// parameter.
class CJSDocWDGDialog;

// Each hands the user's acts on its item to the dialog.
template <void (CJSDocWDGDialog::*kAct)(WDGItem, WDGNotifier)>
class CDocItem : public BaseWDGItem {
 public:
  CDocItem(WDGItem item, CJSDocWDGDialog& owner) : BaseWDGItem(item, nullptr), owner_(owner) {}
  void Notify(WDGNotifier notifier) override {
    BaseWDGItem::Notify(notifier);
    (owner_.*kAct)(handle(), notifier);
  }

 private:
  // The dialog owns these wrappers and outlives them, so a plain reference is enough.
  CJSDocWDGDialog& owner_;
};

class CJSDocWDGDialog : public CQorvWDGDialog {
 public:
  explicit CJSDocWDGDialog(const JSDocDialogProcs& record)
      : CQorvWDGDialog(HostApplication_DocFromPDDoc(record.document)), record_(record) {}

  // Once set it stays set: a later act that fails or is given up does not take back a change
  // already written.
  bool changed() const { return changed_; }

  void InitSelf() override {
    list_ = std::make_unique<CDocItem<&CJSDocWDGDialog::NotifyDocList>>(Item(kListItem), *this);
    name_ = std::make_unique<CDocItem<&CJSDocWDGDialog::NotifyName>>(Item(kNameItem), *this);
    for (const WDGItemID id : {kAddItem, kEditItem, kDeleteItem}) {
      buttons_.push_back(
          std::make_unique<CDocItem<&CJSDocWDGDialog::NotifyButton>>(Item(id), *this));
    }
    UpdateDocDialog();
  }

  // Nothing is pending when the dialog closes, since each button has already written its change.
  bool Validate() override { return true; }

  void DestroySelf() override {
    list_.reset();
    name_.reset();
    buttons_.clear();
  }

 private:
  // The names in the tree's order, each with its script.
  void UpdateDocDialog() {
    // Only adds to the list item, so entries of an earlier snapshot must be removed with ClearList
    // first.
    scripts_.clear();
    names_.clear();
    // The lambda captures nothing, so the dialog reaches it through the data pointer.
    record_.enumerate(
        record_,
        [](const char* name, void* data) {
          static_cast<CJSDocWDGDialog*>(data)->names_.emplace_back(name);
          return true;
        },
        this);
    for (const std::string& name : names_) scripts_[name] = ScriptOf(name);
    const WDGItem list = Item(kListItem);
    // Each entry's tag is its index in names_, which is how a selected entry is traced back to its
    // name.
    for (size_t i = 0; i < names_.size(); ++i) {
      WDGUtils::AddStringToItemList(list, CQSText::FromUtf8(names_[i]).get(), false,
                                    static_cast<int32_t>(i));
    }
    UpdateSelection();
  }

  std::string ScriptOf(const std::string& name) const {
    return DocScriptText(record_.document, name.c_str());
  }

  void ClearList() {
    const WDGItem list = Item(kListItem);
    // Runs from the last entry to the first, so destroying one does not shift the indexes still to
    // come: three entries go as 2, 1, 0.
    for (int32_t i = getWDGList()->CountEntries(list); i-- > 0;) {
      getWDGEntry()->Destroy(getWDGList()->IndexEntry(list, i));
    }
  }

  std::string TypedName() const {
    CQSText typed = WDGUtils::GetQSText(Item(kNameItem));
    typed.stripSpaces();
    return typed.Utf8();
  }

  // The name into the field and its script into the display.
  void NotifyDocList(WDGItem list, WDGNotifier notifier) {
    if (!IsNotification(notifier, kWDGUserChanged)) return;
    const WDGEntry active = getWDGList()->GetActiveEntry(list);
    if (!active) return;
    // A negative tag becomes a huge unsigned value, so the one comparison below rejects it too.
    const auto index = static_cast<size_t>(getWDGEntry()->GetTag(active));
    if (index >= names_.size()) return;
    WDGUtils::SetQSText(Item(kNameItem), CQSText::FromUtf8(names_[index]).get());
    UpdateSelection();
  }

  void NotifyName(WDGItem, WDGNotifier notifier) {
    if (IsNotification(notifier, kWDGUserChanged) ||
        IsNotification(notifier, kWDGIntermediateChanged)) {
      UpdateSelection();
    }
  }

  // Selects the entry of the typed name; Add is for a new name, Edit and Delete for a known one.
  void UpdateSelection() {
    const std::string name = TypedName();
    const WDGItem list = Item(kListItem);
    for (int32_t i = 0; i < getWDGList()->CountEntries(list); ++i) {
      const WDGEntry entry = getWDGList()->IndexEntry(list, i);
      const auto index = static_cast<size_t>(getWDGEntry()->GetTag(entry));
      getWDGEntry()->Select(entry, index < names_.size() && names_[index] == name);
    }
    const auto found = scripts_.find(name);
    const bool known = found != scripts_.end();
    WDGUtils::SetQSText(Item(kScriptItem),
                        CQSText::FromUtf8(known ? found->second : std::string()).get());
    getWDGItem()->Enable(Item(kAddItem), !name.empty() && !known);
    getWDGItem()->Enable(Item(kEditItem), known);
    getWDGItem()->Enable(Item(kDeleteItem), known);
  }

  void NotifyButton(WDGItem button, WDGNotifier notifier) {
    if (!IsNotification(notifier, kWDGUserChanged)) return;
    const std::string name = TypedName();
    if (name.empty()) return;
    const WDGItemID id = getWDGItem()->GetID(button);
    // The conditions of the buttons are tested again here, against the name as it stands at the
    // press.
    const bool known = scripts_.contains(name);
    bool done = false;
    if (id == kAddItem && !known) done = record_.add(record_, name.c_str());
    if (id == kEditItem && known) done = record_.edit(record_, name.c_str());
    if (id == kDeleteItem && known) done = record_.remove(record_, name.c_str());
    if (!done) return;
    changed_ = true;
    // The typed name stays in the field, so the refill selects a script just added and offers Edit
    // and Delete for it; after a deletion the same name can be added again.
    ClearList();
    UpdateDocDialog();
  }

  const JSDocDialogProcs& record_;
  std::vector<std::string> names_;
  std::map<std::string, std::string> scripts_;
  std::unique_ptr<BaseWDGItem> list_;
  std::unique_ptr<BaseWDGItem> name_;
  std::vector<std::unique_ptr<BaseWDGItem>> buttons_;
  bool changed_ = false;
};

}  // namespace

// The result of the modal run is not needed, because closing the dialog neither saves nor undoes
// anything.
bool WDGDisplayJSDoc(const JSDocDialogProcs& record) {
  if (!record.document) return false;
  CJSDocWDGDialog dialog(record);
  dialog.RunModal(kLayoutName, kLayout);
  return dialog.changed();
}
