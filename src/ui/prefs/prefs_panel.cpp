// Registering a page and moving its controls into the preferences window.
#include "ui/prefs/prefs_panel.h"

#include "foundation/extension.h"
#include "foundation/local_strings.h"
#include "foundation/resource_context.h"
#include "tezra/host/shell.h"
#include "ui/framework/suites.h"

namespace {

constexpr WDGItemID kRootItem = WDGCode("root");
constexpr int32_t kPageStyle = 2;

CQorvWDGPrefsPanel& Panel(void* client) { return *static_cast<CQorvWDGPrefsPanel*>(client); }

QSErrorCode HidePanelDialogProc(WDGDialog dialog) {
  getWDGDialog()->Show(dialog, false);
  return 0;
}

}  // namespace

CQorvWDGPrefsPanel::CQorvWDGPrefsPanel(StrIDS uiName, uint32_t layoutId, const char* layoutName,
                                       QSAtom panelName)
    : uiName_(LocalText(uiName)), layoutId_(layoutId), layoutName_(layoutName) {
  record_ = {
      .size = sizeof record_,
      .name = panelName,
      .clientData = this,
      .GetUIName = [](void* client) { return Panel(client).GetName(); },
      .Load = [](void* client, WDGItem container,
                 WDGRect* bounds) { Panel(client).Load(container, bounds); },
      .Dispose =
          [](void* client) {
            auto& panel = Panel(client);
            if (panel.loaded_) panel.DestroySelf();
            panel.loaded_ = false;
            panel.root_ = nullptr;
          },
      .Show = [](void* client) { Panel(client).Show(1); },
      .Hide = [](void* client) { Panel(client).Hide(); },
      .Validate = [](void* client) { return Panel(client).Validate(); },
      .SaveData = [](void* client) { Panel(client).Save(); },
      .NotifyEvent = [](void* client, WDGNotifier notifier) { Panel(client).Notify(notifier); },
      .IsPreferredPanel = [](void* client) { return Panel(client).IsPreferredPanel(); },
  };
  HostShell_RegisterPrefsPanel(&record_);
}

CQorvWDGPrefsPanel::~CQorvWDGPrefsPanel() { HostShell_UnregisterPrefsPanel(&record_); }

void CQorvWDGPrefsPanel::Load(WDGItem container, WDGRect* bounds) {
  const StWDGResourceContext resources;
  const WDGUITConversionSuite* conversion = getWDGUITConversionSuite();
  if (!conversion) return;
  const WDGDialog dialog =
      conversion->CreateDialog(HostSuites_GetPluginRef(gExtensionID), layoutName_.c_str(),
                               layoutId_, kPageStyle, HidePanelDialogProc, nullptr, 0);
  if (!dialog) return;
  const WDGItem root = getWDGDialog()->GetItem(dialog, kRootItem);
  const WDGRect size = getWDGDialog()->GetBoundsRect(dialog);
  if (root) conversion->SetParent(root, container);
  root_ = root;
  if (bounds) {
    bounds->right = bounds->left + size.right - size.left;
    bounds->bottom = bounds->top + size.bottom - size.top;
  }
  getWDGDialog()->Destroy(dialog);
  Hide();
  InitSelf();
  loaded_ = true;
}

void CQorvWDGPrefsPanel::Show(int) {
  if (root_) getWDGItem()->Show(root_, true);
}

void CQorvWDGPrefsPanel::Hide() {
  if (root_) getWDGItem()->Show(root_, false);
}

WDGItem CQorvWDGPrefsPanel::Find(WDGItemID id) const {
  return root_ ? getWDGUITConversionSuite()->FindItem(root_, id) : nullptr;
}
