// A page of the host's preferences window, built from one of the plug-in's dialog layouts whose
// root item moves into the window.
#pragma once

#include <string>

#include "foundation/string_ids.h"
#include "tezra/host/dialogs.h"

class CQorvWDGPrefsPanel {
 public:
  CQorvWDGPrefsPanel(StrIDS uiName, uint32_t layoutId, const char* layoutName, QSAtom panelName);
  CQorvWDGPrefsPanel(const CQorvWDGPrefsPanel&) = delete;
  CQorvWDGPrefsPanel& operator=(const CQorvWDGPrefsPanel&) = delete;
  virtual ~CQorvWDGPrefsPanel();

  virtual void Load(WDGItem container, WDGRect* bounds);
  virtual void Show(int show);
  virtual void Hide();
  virtual void InitSelf() = 0;
  virtual bool Validate() = 0;
  virtual void Save() = 0;
  virtual void DestroySelf() = 0;
  virtual void Notify(WDGNotifier) {}
  virtual bool IsPreferredPanel() { return false; }

  const char* GetName() const { return uiName_.c_str(); }
  bool loaded() const { return loaded_; }

 protected:
  // The item of that id in the page.
  WDGItem Find(WDGItemID id) const;

 private:
  std::string uiName_;
  uint32_t layoutId_;
  std::string layoutName_;
  WDGItem root_ = nullptr;
  QVPrefsPanelRec record_{};
  bool loaded_ = false;
};
