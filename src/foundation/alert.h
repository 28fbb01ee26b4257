// Modal message boxes. None of these fails: a host error gives AlertAnswer::kNone.
#pragma once

#include <string>

#include "foundation/string_ids.h"
#include "tezra/host/alert.h"

enum class AlertAnswer : int16_t { kNone, kOk, kCancel, kYes, kNo };

// The labels rename the buttons; null keeps the host's.
AlertAnswer miQVAlertEx(QVDoc owner, AlertIcon icon, AlertButtons buttons, QSConstText message,
                        QSConstText first, QSConstText second, QSConstText third, bool beep);
AlertAnswer miQVAlert(QVDoc owner, AlertIcon icon, AlertButtons buttons, QSConstText message,
                      bool beep);
AlertAnswer miQVAlertChar(QVDoc owner, AlertIcon icon, AlertButtons buttons, const char* message,
                          bool beep);

// The message is a localised string, in which an insert that is not null replaces every "%s".
AlertAnswer miQVAlertCode(QVDoc owner, AlertIcon icon, AlertButtons buttons, StrIDS message,
                          QSConstText insert, bool beep);
AlertAnswer miQVAlertCodeEx(QVDoc owner, AlertIcon icon, AlertButtons buttons, StrIDS message,
                            const char* insert, bool beep);

// Asks, with Yes and No, whether to give a document a right that it lacks, such as printing without
// the print dialog; true for Yes. An answer given in advance must name the question. The message is
// UTF-8.
bool AskToGrant(QVDoc owner, const std::string& message);

// The same alerts for one owner.
class CQVAlert {
 public:
  explicit CQVAlert(QVDoc owner = nullptr) : owner_(owner) {}

  // Answers the number of the button pressed, or 0.
  int32_t IDisplayOld(AlertIcon icon, AlertButtons buttons, QSConstText message, QSConstText first,
                      QSConstText second, QSConstText third, bool beep) const;
  AlertAnswer IDisplay(AlertIcon icon, AlertButtons buttons, QSConstText message, QSConstText first,
                       QSConstText second, QSConstText third, bool beep) const;

 protected:
  QVDoc owner_;
};

class CQVAlertEx : public CQVAlert {
 public:
  using CQVAlert::CQVAlert;
  using CQVAlert::IDisplay;

  AlertAnswer IDisplay(AlertIcon icon, AlertButtons buttons, StrIDS message,
                       QSConstText insert = nullptr, bool beep = false) const;
  static AlertAnswer Display(AlertIcon icon, AlertButtons buttons, const char* message,
                             bool beep = false, QVDoc owner = nullptr);
};
