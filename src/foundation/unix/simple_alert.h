// The platform layer's message boxes, which number their buttons and answers in their own way.
#pragma once

#include "foundation/local_strings.h"

enum class SimpleIcon { kError, kInformation, kWarning, kQuestion };
enum class SimpleButtons { kOk, kOkCancel, kYesNo, kYesNoCancel };
enum class SimpleAnswer { kNone, kOk, kCancel, kNo, kYes };

// Closing the box counts as pressing its last button.
SimpleAnswer mdAlertText(SimpleIcon icon, SimpleButtons buttons, const char* message);

// The message is made by printf's rules, from a format or from a localised string.
[[gnu::format(printf, 3, 4)]] SimpleAnswer mdAlertStr(SimpleIcon icon, SimpleButtons buttons,
                                                      const char* format, ...);
template <class... Arguments>
SimpleAnswer mdAlert(SimpleIcon icon, SimpleButtons buttons, StrIDS format,
                     Arguments... arguments) {
  // The extra argument is never read; it tells the compiler that the text is meant as a format.
  return mdAlertStr(icon, buttons, LocalText(format).c_str(), arguments..., "");
}

// Contract only: nothing in Tezra calls it.
template <class... Arguments>
SimpleAnswer mdAlertEx(SimpleIcon icon, SimpleButtons buttons, StrIDS format,
                       Arguments... arguments) {
  return mdAlert(icon, buttons, format, arguments...);
}
