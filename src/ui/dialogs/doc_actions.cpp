// Seeing and editing the scripts of the document's triggers. Edits wait in the dialog and are
// written on OK, only for the triggers that changed; Cancel leaves the document as it was.
#include "ui/dialogs/doc_actions.h"

#include <array>
#include <memory>
#include <optional>

#include "foundation/extension.h"
#include "foundation/lazy_atom.h"
#include "foundation/local_strings.h"
#include "foundation/memory.h"
#include "foundation/str_class.h"
#include "plugin/scripts/edit_all.h"
#include "plugin/scripts/javascript_action.h"
#include "plugin/scripts/script_store.h"
#include "plugin/scripts/triggers.h"
#include "plugin/scripts/upcalls.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "tezra/host/objects.h"
#include "ui/dialogs/script_editor.h"
#include "ui/dialogs/script_text_item.h"
#include "ui/framework/dialog.h"
#include "ui/framework/suites.h"
#include "ui/framework/utils.h"

namespace {

// Shows one script per document trigger and collects the user's edits in pending_, where a filled
// slot takes the place of the document's own script. The constructor acquires the triggers and the
// destructor releases them, so the dialog object must live until WriteTriggers is done. The list
// and the two buttons pass their notices to the dialog through CActItem. WDGDisplayDocActions runs
// the whole, and InstallDocActionsMenuItem puts it in a menu.
constexpr char kLayoutName[] = "wdgDocAction";
constexpr uint32_t kLayout = 5800;
constexpr WDGItemID kListItem = WDGCode("list");
constexpr WDGItemID kScriptItem = WDGCode("scrt");
constexpr WDGItemID kEditItem = WDGCode("edit");
constexpr WDGItemID kEditAllItem = WDGCode("eall");
constexpr char kMenuItemName[] = "Tezra:DocActions";
constexpr char kGroupEnd[] = "endAdvancedJavaScriptGroup";
// The order must match the keys from DocActionsFillMapNoDocOpen, because names, keys, triggers_
// and pending_ share one index. The length of this table sets kTriggers.
constexpr StrIDS kTriggerNames[] = {IDS_TRIGGER_DOC_WILL_CLOSE, IDS_TRIGGER_DOC_WILL_SAVE,
                                    IDS_TRIGGER_DOC_DID_SAVE, IDS_TRIGGER_DOC_WILL_PRINT,
                                    IDS_TRIGGER_DOC_DID_PRINT};
constexpr size_t kTriggers = std::size(kTriggerNames);
const CLazyAtom JavaScriptSubtype_K("JavaScript");

bool IsJavaScript(PDAction action) {
  // The validity test comes first, so the subtype is not asked of an invalid action.
  return HostDocument_ActionIsValid(action) &&
         HostDocument_ActionGetSubtype(action) == JavaScriptSubtype_K;
}

// Empty for an action that is invalid or of another kind, as well as for an empty script. Callers
// that must tell these apart look at the action itself.
std::u16string ScriptOf(PDAction action) {
  if (!IsJavaScript(action)) return {};
  const CTZStr script("", TZEncoding::kUnicode);
  TZPDActionGetJavaScript(action, script.get());
  CQSText text = CQSText::Adopt(QSTextFromTZStr(script.get()));
  text.normalizeEndOfLineFast();
  return text.Units();
}

class CDocActionWDGDialog;

// Items that hand the user's acts to the dialog.
template <void (CDocActionWDGDialog::*kAct)(WDGNotifier)>
class CActItem : public BaseWDGItem {
 public:
  CActItem(WDGItem item, CDocActionWDGDialog& owner) : BaseWDGItem(item, nullptr), owner_(owner) {}
  void Notify(WDGNotifier notifier) override {
    BaseWDGItem::Notify(notifier);
    (owner_.*kAct)(notifier);
  }

 private:
  // The dialog owns these items, so the reference holds as long as they do.
  CDocActionWDGDialog& owner_;
};

class CDocActionWDGDialog : public CQorvWDGDialog {
 public:
  // Needs an active document, which WDGDisplayDocActions checks before it makes the dialog.
  CDocActionWDGDialog() : window_(HostApplication_GetActiveDoc()) {
    const PDDoc doc = HostApplication_DocGetPDDoc(window_);
    catalog_ = HostObjects_GetRoot(HostDocument_GetCosDocument(doc));
    const auto keys = DocActionsFillMapNoDocOpen();
    for (size_t i = 0; i < kTriggers; ++i) {
      triggers_[i] =
          TZQVTriggerAcquire(catalog_, keys[i], LocalText(kTriggerNames[i]).c_str(), true);
    }
  }

  ~CDocActionWDGDialog() override {
    for (const TZQVTrigger trigger : triggers_) TZQVTriggerRelease(trigger);
  }

  void InitSelf() override {
    const WDGItem list = Item(kListItem);
    list_ = std::make_unique<CActItem<&CDocActionWDGDialog::NotifyActionList>>(list, *this);
    for (size_t i = 0; i < kTriggers; ++i) {
      const CQSText name = CQSText::FromUtf8(TZQVTriggerGetName(triggers_[i]));
      // The index goes along as the entry's tag, from which NotifyActionList gets it back.
      WDGUtils::AddStringToItemList(list, name.get(), i == selected_, static_cast<int32_t>(i));
    }
    edit_ =
        std::make_unique<CActItem<&CDocActionWDGDialog::EditScriptButton>>(Item(kEditItem), *this);
    editAll_ = std::make_unique<CActItem<&CDocActionWDGDialog::EditAllScriptsButton>>(
        Item(kEditAllItem), *this);
    ShowScript();
  }

  // There is nothing to refuse at this point; writing starts only after RunModal has returned.
  bool Validate() override { return true; }

  void DestroySelf() override {
    list_.reset();
    edit_.reset();
    editAll_.reset();
  }

  void NotifyActionList(WDGNotifier notifier) {
    // Opens the trigger already in selected_, without reading the list again.
    if (IsNotification(notifier, kWDGDoubleClicked)) return EditScript();
    // With no active entry the earlier selection stays, so selected_ remains a valid index.
    if (const WDGEntry active = getWDGList()->GetActiveEntry(Item(kListItem))) {
      selected_ = static_cast<size_t>(getWDGEntry()->GetTag(active));
    }
    ShowScript();
  }

  void EditScriptButton(WDGNotifier notifier) {
    if (IsNotification(notifier, kWDGUserChanged)) EditScript();
  }

  void EditAllScriptsButton(WDGNotifier notifier) {
    if (!IsNotification(notifier, kWDGUserChanged)) return;
    TZEditAllJavaScripts(window_);
    // A trigger with a pending edit goes on showing that edit, whatever was changed just now.
    ShowScript();
  }

  // Only the triggers that the user changed are written.
  bool WriteTriggers() {
    const CosDoc cos = HostDocument_GetCosDocument(HostApplication_DocGetPDDoc(window_));
    // Gathers the outcome of all triggers; a failure in one does not stop the others.
    bool written = true;
    for (size_t i = 0; i < kTriggers; ++i) {
      // An unset slot means untouched. A slot with an empty string means that the user emptied the
      // script, and must go on.
      if (!pending_[i]) continue;
      const TZQVTrigger trigger = triggers_[i];
      const CTZStr text(TZStrNewFromQSText(CQSText(*pending_[i]).get()));
      const PDAction first = FirstAction(i);
      if (IsJavaScript(first)) {
        if (pending_[i]->empty()) {
          // An emptied script removes the first action only; later actions of the trigger are not
          // touched.
          TZQVTriggerDeleteAction(trigger, 0);
        } else if (!TZPDActionSetJavaScript(first, text.get())) {
          written = false;
        }
      } else if (!pending_[i]->empty()) {
        // Reached when the trigger had no JavaScript action in first place. A text that was typed
        // and then emptied again comes by here without making an action.
        const PDAction made = TZPDActionNewJavaScript(cos, text.get());
        if (!HostDocument_ActionIsValid(made)) {
          written = false;
          // Nothing was added to this trigger, so its write is skipped.
          continue;
        }
        TZQVTriggerAddAction(trigger, 0, made);
      }
      // The call stands to the left of && so that it runs even after an earlier failure; the other
      // way round, one failure would leave later triggers unwritten.
      written = TZQVTriggerWrite(catalog_, trigger, true) && written;
    }
    return written;
  }

 private:
  PDAction FirstAction(size_t index) const {
    // Only the action at index 0 is shown and edited. A trigger without actions gives an empty
    // handle.
    return TZQVTriggerGetNumActions(triggers_[index]) > 0
               ? TZQVTriggerGetAction(triggers_[index], 0)
               : PDAction{};
  }

  std::u16string CurrentScript(size_t index) const {
    // The pending text wins, so an edit shows again when the user comes back to its trigger, and a
    // second edit builds on the first.
    return pending_[index] ? *pending_[index] : ScriptOf(FirstAction(index));
  }

  void ShowScript() {
    const WDGItem script = Item(kScriptItem);
    // The limit is set before the text goes in, so that it already holds for that text.
    getWDGItem()->SetMaxTextLength(script, kScriptTextLimit);
    WDGUtils::SetQSText(script, CQSText(CurrentScript(selected_)).get());
  }

  // A trigger whose first action is of another kind is shown but not edited.
  void EditScript() {
    const PDAction first = FirstAction(selected_);
    // A trigger with no action passes this test and starts from an empty script, which is how a
    // first script gets added.
    if (HostDocument_ActionIsValid(first) && !IsJavaScript(first)) return;
    const std::string before = CQSText(CurrentScript(selected_)).Utf8();
    char* edited = nullptr;
    const bool accepted = TZEditJavaScript(before.c_str(), &edited, true);
    // Takes over the block whether or not the edit was accepted, so each way out frees it.
    const HostBlock<char> owned(edited);
    // Acceptance is tested first, since edited may still be null after a cancel. A script accepted
    // without a change leaves the slot as it was, so looking at a script does not cause a write.
    if (accepted && before != edited) {
      pending_[selected_] = CQSText::FromUtf8(edited).Units();
    }
    ShowScript();
  }

  QVDoc window_;
  CosObj catalog_{};
  std::array<TZQVTrigger, kTriggers> triggers_{};
  // For each trigger, nothing until the first real change, then the whole new script.
  std::array<std::optional<std::u16string>, kTriggers> pending_;
  size_t selected_ = 0;
  std::unique_ptr<BaseWDGItem> list_;
  std::unique_ptr<BaseWDGItem> edit_;
  std::unique_ptr<BaseWDGItem> editAll_;
};

QSBool DocActionsEnabled(void*) { return ActiveDocPermitsEditScripts(); }

}  // namespace

void WDGDisplayDocActions(void*) {
  // The menu item's enabling makes the same permission test, but this can be called without it,
  // and the dialog's constructor relies on the active document.
  if (!HostApplication_GetActiveDoc() || !ActiveDocPermitsEditScripts()) return;
  CDocActionWDGDialog dialog;
  if (dialog.RunModal(kLayoutName, kLayout) == kWDGOKItem) dialog.WriteTriggers();
}

void EditAllActiveDocScriptsProc(void*) {
  if (const QVDoc window = HostApplication_GetActiveDoc()) TZEditAllJavaScripts(window);
}

void InstallDocActionsMenuItem() {
  const QVMenubar menubar = HostApplication_GetMenubar();
  if (!menubar) return;
  // The marker of the group's end gives both the menu and the position. Without it no item is
  // made.
  const QVMenuItem end = HostApplication_AcquireMenuItemByName(menubar, kGroupEnd);
  if (!end) return;
  const QVMenu menu = HostApplication_GetMenuItemMenu(end);
  CQSText title;
  title.set(IDS_MENU_JS_ACTIONS);
  const QVMenuItem item = HostApplication_NewMenuItemWithText(title.get(), kMenuItemName, nullptr,
                                                              false, 0, 0, nullptr, gExtensionID);
  HostApplication_SetMenuItemExecuteProc(item, MakeCallback(WDGDisplayDocActions), nullptr);
  HostApplication_SetMenuItemComputeEnabledProc(item, MakeCallback(DocActionsEnabled), nullptr);
  // The marker's own index is used, so that the item goes in at the end of the group.
  HostApplication_AddMenuItem(menu, item, HostApplication_GetMenuItemIndex(end));
  // The new item and the acquired marker are each released once, after their last use here.
  HostApplication_ReleaseMenuItem(item);
  HostApplication_ReleaseMenuItem(end);
}
