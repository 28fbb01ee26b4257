// The text item in which scripts are edited: a line and column status, Tab and Shift-Tab indent
// the selected lines, going to a line, and Return files the line or selection as console input.
#pragma once

#include <string>

#include "foundation/text.h"
#include "ui/framework/item.h"

// The most that an item holds, in UTF-16 units.
inline constexpr int32_t kScriptTextLimit = 64000;

class CJSEditTextItem : public BaseWDGItem {
 public:
  CJSEditTextItem(WDGItem text, QVDoc window, WDGItem status);

  // Refuses a text over the limit with the alert, and keeps the item's text then.
  bool miSetText(QSConstText text, StrIDS alert);
  void GetItemSelectionRange(int32_t& start, int32_t& end) const;
  void CalculatePos(int32_t& line, int32_t& column) const;
  void UpdatePositionStatus();
  // Lines from 0.
  void SelectLine(int32_t line);
  void Goto();

  bool Track(WDGTracker tracker) override;
  void Notify(WDGNotifier notifier) override;

 private:
  std::u16string Text() const;
  void Indent(bool outdent);
  void FileSelection();

  QVDoc window_;
  WDGItem status_;
};

// Files the text as the newest console script in the script store; it does not run.
bool StoreConsoleInput(const std::u16string& script);
