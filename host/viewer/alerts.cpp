// Turns the alerts of plug-ins into one form, and shows it when there are no windows.
#include "viewer/alerts.h"

#include <glib.h>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "core/local_strings.h"
#include "core/report.h"
#include "core/text.h"
#include "tezra/host/application.h"
#include "tezra/host/platform.h"
#include "tezra/unicode.h"
#include "viewer/answers.h"
#include "viewer/modal.h"

namespace host {
namespace {

using Labels = std::array<const char*, 3>;

// By AlertButtons.
constexpr Labels kStockLabels[] = {
    {}, {"OK"}, {"OK", "Cancel"}, {"Yes", "No"}, {"Yes", "No", "Cancel"}};

AlertPresenter s_presenter = PresentAlertOnStandardError;
TextPresenter s_textPresenter;

// A question asks in a window once the answers given in advance are used up.
bool AsksInWindow() { return s_textPresenter && !PeekAnswer(); }

int32_t Present(Alert& alert, const Labels& labels) {
  for (int32_t number = 1; const char* label : labels) {
    if (label) alert.buttons.push_back({number, label});
    ++number;
  }
  if (alert.buttons.empty()) alert.buttons.push_back({1, "OK"});
  const auto modal = EnterModalState();
  // The answers given in advance come first, in windows too, so that a run can be scripted.
  const bool answered =
      HasAnswerFor(alert.title, alert.message) || (PeekAnswer() && !alert.grantsRight);
  return answered ? PresentAlertOnStandardError(alert) : s_presenter(alert);
}

const Alert::Button* FindButton(const Alert& alert, const std::string& label) {
  for (const auto& button : alert.buttons) {
    if (g_ascii_strcasecmp(WithoutMnemonic(button.label).c_str(), label.c_str()) == 0) {
      return &button;
    }
  }
  return nullptr;
}

// An answer names a button; "[x] " before the label also ticks the alert's check box, and "[ ] "
// clears it, as the line that reports the alert shows them.
struct Answer {
  std::optional<bool> ticked;
  std::string label;
};

Answer Parse(const std::string& text) {
  for (const auto& [mark, ticked] : {std::pair("[x] ", true), std::pair("[ ] ", false)}) {
    if (text.starts_with(mark)) return {ticked, text.substr(std::string_view(mark).size())};
  }
  return {std::nullopt, text};
}

// The button that the answer names, which sets the check box as the answer says.
const Alert::Button* Press(Alert& alert, const Answer& answer) {
  if (answer.ticked && !alert.checkBox) return nullptr;
  const Alert::Button* button = FindButton(alert, answer.label);
  if (button && answer.ticked) alert.checked = *answer.ticked;
  return button;
}

const Alert::Button* PressOrReport(Alert& alert, const std::string& answer) {
  if (const auto* named = Press(alert, Parse(answer))) return named;
  Report("tezra-host: the answer is not a button of this alert");
  return nullptr;
}

// Declining goes by the label, since an alert may put its "No" first. An answer that names the
// alert comes before the next one; a question that would give a document a right takes no other,
// which then waits for the next question.
const Alert::Button* ChooseButton(Alert& alert) {
  if (const auto answer = TakeAnswerFor(alert.title, alert.message)) {
    if (const auto* named = PressOrReport(alert, *answer)) return named;
  } else if (alert.grantsRight) {
    if (PeekAnswer()) {
      Report(
          "tezra-host: this question takes only an --answer-for that names it, so it is "
          "declined");
    }
  } else if (alert.buttons.size() == 1) {
    if (PeekAnswer() && Press(alert, Parse(*PeekAnswer()))) TakeAnswer();
  } else if (const auto answer = TakeAnswer()) {
    if (const auto* named = PressOrReport(alert, *answer)) return named;
  }
  return DecliningButton(alert);
}

}  // namespace

std::string WithoutMnemonic(std::string label) {
  for (size_t i = label.find('&'); i != label.npos; i = label.find('&', i + 1)) label.erase(i, 1);
  return label;
}

const Alert::Button* DecliningButton(const Alert& alert) {
  if (alert.buttons.size() == 1) return &alert.buttons.front();
  const auto* cancel = FindButton(alert, "Cancel");
  return cancel ? cancel : FindButton(alert, "No");
}

int32_t PresentAlertOnStandardError(Alert& alert) {
  std::string text = "Alert: " + (alert.title.empty() ? "" : alert.title + ": ") + alert.message;
  const Alert::Button* pressed = ChooseButton(alert);
  if (alert.checkBox) text += (alert.checked ? " [x] " : " [ ] ") + *alert.checkBox;
  for (const auto& button : alert.buttons) text += " [" + WithoutMnemonic(button.label) + ']';
  if (alert.buttons.size() > 1) {
    text += " -> " + (pressed ? WithoutMnemonic(pressed->label) : "closed");
  }
  Report(text);
  return pressed ? pressed->number : 0;
}

void SetAlertPresenter(AlertPresenter presenter) { s_presenter = std::move(presenter); }

std::optional<std::string> AskForText(const TextQuestion& question) {
  if (!AsksInWindow()) return TakeAnswer();
  const auto modal = EnterModalState();
  return s_textPresenter(question);
}

void SetTextPresenter(TextPresenter presenter) { s_textPresenter = std::move(presenter); }

int32_t HostApplication_ShowAlert(QVAlertParams* params) {
  Require(Deref(params).size == sizeof *params, "The alert record has the wrong size.");
  Alert alert{.owner = params->owner,
              .icon = params->icon,
              .title = Utf8Of(params->title),
              .message = Utf8Of(params->message),
              .beep = params->beep,
              .checked = params->checked,
              .grantsRight = params->grantsRight};
  if (params->hasCheckBox) {
    alert.checkBox =
        params->checkBoxLabel ? Utf8Of(params->checkBoxLabel) : "Do not show this message again";
  }

  const auto set = static_cast<size_t>(params->buttons);
  Labels labels = set < std::size(kStockLabels) ? kStockLabels[set] : Labels();
  std::string given[std::tuple_size_v<Labels>];
  for (size_t i = 0; i < labels.size(); ++i) {
    given[i] = Utf8Of(params->labels[i]);
    if (params->labels[i]) labels[i] = given[i].c_str();
  }

  const int32_t pressed = Present(alert, labels);
  params->checked = alert.checked;
  return pressed;
}

int32_t HostApplication_ShowSimpleAlert(AlertIcon icon, const char* message, const char* first,
                                        const char* second, const char* third, bool beep) {
  Alert alert{.icon = icon, .message = &Deref(message), .beep = beep};
  return Present(alert, {first, second, third});
}

bool HostApplication_AskYesNo(const char* question) {
  Alert alert{.icon = AlertIcon::kQuestion, .message = &Deref(question)};
  return Present(alert, kStockLabels[static_cast<size_t>(AlertButtons::kYesNo)]) == 1;
}

void HostApplication_Beep(BeepKind kind) {
  constexpr const char* kNames[] = {"error", "warning", "question", "status", "default"};
  const auto index = static_cast<size_t>(kind);
  Require(index < std::size(kNames), "There is no such beep.");
  Report(std::string("Beep: ") + kNames[index] + " (not sounded)");
}

void HostApplication_AskForText(QSConstText title, QSConstText question, bool secret,
                                QSText answer) {
  const TextQuestion asked{Utf8Of(title), Utf8Of(question), secret};
  const bool inWindow = AsksInWindow();
  const auto given = AskForText(asked);
  if (given) SetUnits(answer, FromUtf8(*given));
  if (inWindow) return;
  Report("Question: " + asked.title + ": " + asked.question + " -> " +
         (!secret ? Utf8Of(answer)
          : given ? "(hidden)"
                  : "(no answer)"));
}

const char* HostPlatform_GetButtonLabel(const char* name, const char* fallback) {
  static std::string label;
  const std::u16string* localised = FindLocalString(nullptr, &Deref(name));
  label = localised ? ToUtf8(*localised) : &Deref(fallback);
  return label.c_str();
}

}  // namespace host
