// Binding objects to dialogs, and what every dialog of the plug-in shares.
#include "ui/framework/dialog.h"

#include "foundation/extension.h"
#include "foundation/host_error.h"
#include "foundation/resource_context.h"
#include "tezra/host/application.h"
#include "tezra/host/platform_inner.h"
#include "ui/framework/suites.h"

namespace {

BaseWDGDialog* ObjectOf(WDGDialog dialog) {
  const WDGDialogSuite* dialogs = getWDGDialog();
  return dialogs && dialog ? static_cast<BaseWDGDialog*>(dialogs->GetUserData(dialog)) : nullptr;
}

// OK asks the dialog first; a refusal keeps it open.
class CQorvWDGDialogOKButtonItem : public BaseWDGItem {
 public:
  CQorvWDGDialogOKButtonItem(WDGItem item, CQorvWDGDialog& owner)
      : BaseWDGItem(item, nullptr), owner_(owner) {}

  void Notify(WDGNotifier notifier) override {
    if (IsNotification(notifier, kWDGUserChanged) && !owner_.NotifyOK()) return;
    BaseWDGItem::Notify(notifier);
  }

 private:
  CQorvWDGDialog& owner_;
};

class CQorvWDGDialogHelpButtonItem : public BaseWDGItem {
 public:
  CQorvWDGDialogHelpButtonItem(WDGItem item, CQorvWDGDialog& owner)
      : BaseWDGItem(item, nullptr), owner_(owner) {}

  void Notify(WDGNotifier notifier) override {
    if (IsNotification(notifier, kWDGUserChanged)) owner_.DoHelp();
    BaseWDGItem::Notify(notifier);
  }

 private:
  CQorvWDGDialog& owner_;
};

}  // namespace

BaseWDGDialog::~BaseWDGDialog() {
  const WDGDialogSuite* dialogs = getWDGDialog();
  if (!dialog_ || callerOwned_ || !dialogs) return;
  IgnoreErrors([&] {
    dialogs->SetUserData(dialog_, nullptr);
    dialogs->SetNotifyProc(dialog_, nullptr);
    dialogs->SetTrackProc(dialog_, nullptr);
    dialogs->SetDestroyProc(dialog_, nullptr);
    dialogs->Destroy(dialog_);
  });
}

QSErrorCode BaseWDGDialog::Init() {
  const WDGDialogSuite* dialogs = getWDGDialog();
  if (!dialogs) return kWDGNoObject;
  dialogs->SetTrackProc(dialog_, TrackProc);
  dialogs->SetNotifyProc(dialog_, NotifyProc);
  dialogs->SetDestroyProc(dialog_, DestroyProc);
  return 0;
}

bool BaseWDGDialog::Track(WDGTracker tracker) {
  return getWDGDialog()->DefaultTrack(dialog_, tracker);
}

void BaseWDGDialog::Notify(WDGNotifier notifier) {
  getWDGDialog()->DefaultNotify(dialog_, notifier);
}

QSErrorCode BaseWDGDialog::InitProc(WDGDialog dialog) {
  BaseWDGDialog* object = ObjectOf(dialog);
  if (!object) return kWDGNoObject;
  object->dialog_ = dialog;
  QSErrorCode result = kWDGNoObject;
  IgnoreErrors([&] { result = object->Init(); });
  object->initialised_ = true;
  return result;
}

bool BaseWDGDialog::TrackProc(WDGDialog dialog, WDGTracker tracker) {
  BaseWDGDialog* object = ObjectOf(dialog);
  if (!object || object->dialog_ != dialog || !object->initialised_) return false;
  bool handled = false;
  IgnoreErrors([&] { handled = object->Track(tracker); });
  return handled;
}

void BaseWDGDialog::NotifyProc(WDGDialog dialog, WDGNotifier notifier) {
  BaseWDGDialog* object = ObjectOf(dialog);
  if (object && object->initialised_) IgnoreErrors([&] { object->Notify(notifier); });
}

void BaseWDGDialog::DestroyProc(WDGDialog dialog) {
  BaseWDGDialog* object = ObjectOf(dialog);
  if (!object) return;
  IgnoreErrors([&] { object->Destroy(); });
  getWDGDialog()->SetUserData(dialog, nullptr);
  object->dialog_ = nullptr;
  if (!object->callerOwned_) delete object;
}

CQorvWDGDialog::CQorvWDGDialog(QVDoc document)
    : document_(document ? document : HostApplication_GetActiveDoc()) {}

CQorvWDGDialog::~CQorvWDGDialog() = default;

WDGItem CQorvWDGDialog::Item(WDGItemID id) const {
  return handle() ? getWDGDialog()->GetItem(handle(), id) : nullptr;
}

QSErrorCode CQorvWDGDialog::Init() {
  if (const QSErrorCode result = BaseWDGDialog::Init()) return result;
  if (const WDGItem ok = Item(kWDGOKItem)) {
    okItem_ = std::make_unique<CQorvWDGDialogOKButtonItem>(ok, *this);
  }
  if (const WDGItem help = Item(kWDGHelpItem)) {
    helpItem_ = std::make_unique<CQorvWDGDialogHelpButtonItem>(help, *this);
  }
  const WDGRect bounds = GetPrefBounds();
  if (bounds != WDGRect{}) {
    if (bounds.right > bounds.left && bounds.bottom > bounds.top) {
      getWDGDialog()->SetBoundsRect(handle(), bounds);
    } else {
      getWDGDialog()->Move(handle(), bounds.left, bounds.top);
    }
  }
  InitSelf();
  return 0;
}

void CQorvWDGDialog::Notify(WDGNotifier notifier) {
  BaseWDGDialog::Notify(notifier);
  if (IsNotification(notifier, kWDGWindowMoved) || IsNotification(notifier, kWDGBoundsChanged)) {
    SetPrefBounds(getWDGDialog()->GetBoundsRect(handle()));
  }
}

bool CQorvWDGDialog::Track(WDGTracker tracker) {
  const WDGTrackerSuite* trackers = getWDGTracker();
  if (helpItem_ && trackers && trackers->GetAction(tracker) == kWDGKeyStroke &&
      (trackers->GetVirtualKey(tracker) & 0xFFFF) == kWDGKeyHelp) {
    DoHelp();
  }
  return BaseWDGDialog::Track(tracker);
}

// Each item object goes once: the button items here, the dialog's own in DestroySelf.
void CQorvWDGDialog::Destroy() {
  DestroySelf();
  okItem_.reset();
  helpItem_.reset();
}

void CQorvWDGDialog::Show(int show) {
  if (!show) return Hide();
  getWDGDialog()->Show(handle(), true);
}

void CQorvWDGDialog::Hide() { getWDGDialog()->Show(handle(), false); }

bool CQorvWDGDialog::ValidateAndSave() {
  if (!Validate()) return false;
  Save();
  return true;
}

WDGItemID CQorvWDGDialog::RunModal(const char* layoutName, uint32_t layoutId, int32_t style) {
  const StWDGResourceContext resources;
  AcquireWDGSuitesFromCQorvWDGDialog();
  const WDGUITConversionSuite* conversion = getWDGUITConversionSuite();
  if (!conversion) return 0;
  SetCallerOwned();
  void* parent = document_ ? HostPlatformInner_GetDocumentWindow(document_) : nullptr;
  return conversion->Modal(HostSuites_GetPluginRef(gExtensionID), layoutName, layoutId, style,
                           InitProc, this, 0, parent);
}
