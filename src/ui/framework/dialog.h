// Every dialog of the plug-in: an object bound to the host's dialog, with OK that validates and
// saves, Help, and remembered bounds.
#pragma once

#include <memory>

#include "tezra/host/dialogs.h"
#include "tezra/host/windows.h"
#include "ui/framework/item.h"

class BaseWDGDialog {
 public:
  BaseWDGDialog() = default;
  BaseWDGDialog(const BaseWDGDialog&) = delete;
  BaseWDGDialog& operator=(const BaseWDGDialog&) = delete;
  virtual ~BaseWDGDialog();

  WDGDialog handle() const { return dialog_; }
  // A display function whose frame holds the object sets this; the host then only forgets it.
  void SetCallerOwned() { callerOwned_ = true; }

  virtual QSErrorCode Init();
  virtual bool Track(WDGTracker tracker);
  virtual void Notify(WDGNotifier notifier);
  virtual void Destroy() {}

  static QSErrorCode InitProc(WDGDialog dialog);

 private:
  static bool TrackProc(WDGDialog dialog, WDGTracker tracker);
  static void NotifyProc(WDGDialog dialog, WDGNotifier notifier);
  static void DestroyProc(WDGDialog dialog);

  WDGDialog dialog_ = nullptr;
  bool callerOwned_ = false;
  bool initialised_ = false;
};

class CQorvWDGDialog : public BaseWDGDialog {
 public:
  // With no document, the active one.
  explicit CQorvWDGDialog(QVDoc document = nullptr);
  ~CQorvWDGDialog() override;

  QSErrorCode Init() override;
  bool Track(WDGTracker tracker) override;
  void Notify(WDGNotifier notifier) override;
  void Destroy() override;

  // Runs the dialog of that layout modally over the document's window; answers the ending item.
  WDGItemID RunModal(const char* layoutName, uint32_t layoutId, int32_t style = 0);

  virtual void Show(int show);
  virtual void Hide();
  virtual void InitSelf() = 0;
  // OK closes the dialog only when Validate answers true; then Save runs.
  virtual bool ValidateAndSave();
  virtual bool Validate() { return false; }
  virtual void Save() {}
  virtual void DestroySelf() = 0;
  virtual void DoHelp() {}
  // All zero for the host's placement.
  virtual WDGRect GetPrefBounds() { return {}; }
  virtual void SetPrefBounds(WDGRect) {}
  bool NotifyOK() { return ValidateAndSave(); }

  QVDoc document() const { return document_; }
  WDGItem Item(WDGItemID id) const;

 private:
  QVDoc document_;
  std::unique_ptr<BaseWDGItem> okItem_;
  std::unique_ptr<BaseWDGItem> helpItem_;
};
