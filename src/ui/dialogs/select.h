// A general choice from a list: a title, a message, the entries and up to five buttons, whose
// labels, visibility and actions the caller's record supplies.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/str.h"
#include "ui/framework/dialog.h"

class CSelectWDGDialog;

// The caller's, not the dialog's. Procedures may be null.
struct SelectDialogRecord {
  struct Button {
    uint32_t word = 0;
    TZStr label = nullptr;  // null keeps the layout's label
    int16_t shown = 0;
    void (*proc)(SelectDialogRecord& record) = nullptr;
  };
  TZStr title = nullptr;
  TZStr message = nullptr;
  std::array<Button, 5> buttons{};
  int16_t (*validate)(SelectDialogRecord& record) = nullptr;  // non-zero accepts
  void (*state)(SelectDialogRecord& record) = nullptr;        // after each change of the list
  int32_t result = -1;  // the selected index when the dialog went away
  // The dialog while it is shown, for the procedures.
  CSelectWDGDialog* dialog = nullptr;
};

class CSelectWDGDialog : public CQorvWDGDialog {
 public:
  explicit CSelectWDGDialog(SelectDialogRecord& record);
  ~CSelectWDGDialog() override;

  void InitSelf() override;
  bool Validate() override;
  void DestroySelf() override;

  // True for OK.
  virtual bool displayModal();
  virtual void updateState();
  virtual void clearItems();
  // At the index, or at the end when it is out of range; -1 for a null or empty text.
  virtual int32_t insertItem(TZConstStr text, int32_t index);
  virtual bool deleteItem(int32_t index);
  virtual int32_t findItem(TZConstStr text) const;
  // The index is clamped to the entries.
  virtual void selectItem(int32_t index, bool select);
  virtual int32_t numItems() const;
  virtual void itemLabel(int32_t index, TZStr text) const;
  virtual void setMessage(TZConstStr text);
  // -1 when none is selected.
  virtual int32_t getSelection() const;
  virtual void enableButton(int32_t button, bool enable);

 private:
  SelectDialogRecord& record_;
  // The entries' texts, which the host keeps but does not give back.
  std::vector<std::u16string> texts_;
  std::unique_ptr<BaseWDGItem> list_;
  std::array<std::unique_ptr<BaseWDGItem>, 5> buttons_;
};
