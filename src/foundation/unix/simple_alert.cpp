// Labels the buttons of a simple alert and translates the one pressed.
#include "foundation/unix/simple_alert.h"

#include <glib.h>

#include <cstdarg>
#include <map>

#include "foundation/unix/windows.h"
#include "tezra/host/application.h"
#include "tezra/host/platform.h"
#include "tezra/owned.h"

namespace {

// By SimpleIcon.
constexpr AlertIcon kIcons[] = {AlertIcon::kStop, AlertIcon::kNote, AlertIcon::kCaution,
                                AlertIcon::kNote};

using enum SimpleAnswer;

// By SimpleButtons; the last row stands for an unknown set.
constexpr SimpleAnswer kSets[][3] = {{kOk}, {kOk, kCancel}, {kYes, kNo}, {kYes, kNo, kCancel}, {}};

// By SimpleAnswer.
constexpr struct {
  const char* name;
  const char* fallback;
} kButtons[] = {{},
                {"qvOKButton", "OK"},
                {"qvCancelButton", "Cancel"},
                {"qvNoButton", "No"},
                {"qvYesButton", "Yes"}};

const char* Label(SimpleAnswer button) {
  if (button == kNone) return nullptr;
  static std::map<SimpleAnswer, std::string> labels;
  std::string& label = labels[button];
  if (label.empty()) {
    const auto& [name, fallback] = kButtons[static_cast<size_t>(button)];
    label = HiddenParentWindow() ? HostPlatform_GetButtonLabel(name, fallback) : fallback;
  }
  return label.c_str();
}

}  // namespace

SimpleAnswer mdAlertText(SimpleIcon icon, SimpleButtons buttons, const char* message) {
  const auto kind = static_cast<size_t>(icon);
  const auto& set = kSets[std::min(static_cast<size_t>(buttons), std::size(kSets) - 1)];
  const int32_t pressed =
      HostApplication_ShowSimpleAlert(kind < std::size(kIcons) ? kIcons[kind] : AlertIcon::kNone,
                                      message, Label(set[0]), Label(set[1]), Label(set[2]), true);
  SimpleAnswer answer = kNone;
  for (int32_t number = 1; const SimpleAnswer button : set) {
    if (button != kNone) answer = button;
    if (number++ == pressed) break;
  }
  return answer;
}

SimpleAnswer mdAlertStr(SimpleIcon icon, SimpleButtons buttons, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const Owned<char*, g_free> message(g_strdup_vprintf(format, arguments));
  va_end(arguments);
  return mdAlertText(icon, buttons, message.get());
}
