// Alerts, and the choice of where they appear.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tezra/host/alert.h"

namespace host {

// The texts are UTF-8.
struct Alert {
  struct Button {
    int32_t number;
    std::string label;  // "&" marks the mnemonic.
  };

  QVDoc owner = nullptr;
  AlertIcon icon = AlertIcon::kNone;
  std::string title;
  std::string message;
  bool beep = false;
  std::vector<Button> buttons;  // Never empty.
  std::optional<std::string> checkBox;
  bool checked = false;      // In and out.
  bool grantsRight = false;  // Answered in advance only by an answer that names it.
};

// Answers the number of the button pressed, or 0.
using AlertPresenter = std::function<int32_t(Alert& alert)>;

// The button that closing the alert presses: Cancel, else No, else a lone button; or null.
const Alert::Button* DecliningButton(const Alert& alert);

std::string WithoutMnemonic(std::string label);

// The presenter at the start. It presses the button that the next queued answer names; failing
// that, the only button or the declining one. A lone button takes no answer but its own label.
// "[x] LABEL" ticks the check box before pressing LABEL, "[ ] LABEL" clears it; the line that it
// writes shows the box as it was left.
int32_t PresentAlertOnStandardError(Alert& alert);

void SetAlertPresenter(AlertPresenter presenter);

// A line that the viewer asks for, such as a password. The texts are UTF-8.
struct TextQuestion {
  std::string title;
  std::string question;
  bool secret = false;
};

// The answer, or null when the question was cancelled. Without a presenter the next queued answer
// is taken as it is.
using TextPresenter = std::function<std::optional<std::string>(const TextQuestion& question)>;
std::optional<std::string> AskForText(const TextQuestion& question);
void SetTextPresenter(TextPresenter presenter);

}  // namespace host
