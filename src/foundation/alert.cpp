// Fills the host's alert record and translates the button pressed.
#include "foundation/alert.h"

#include "foundation/host_error.h"
#include "foundation/local_strings.h"
#include "tezra/host/application.h"
#include "tezra/host/data.h"
#include "tezra/owned.h"

namespace {

using Text = Owned<QSText, HostData_DestroyText>;

Text TextOrNull(const char* bytes) {
  return Text(bytes ? HostData_TextFromEncoded(bytes, HostApplication_GetLanguageEncoding())
                    : nullptr);
}

AlertAnswer Translate(AlertButtons buttons, int32_t pressed) {
  using enum AlertAnswer;
  constexpr AlertAnswer kAnswers[][3] = {
      {}, {kOk}, {kOk, kCancel}, {kYes, kNo}, {kYes, kNo, kCancel}};
  const auto set = static_cast<size_t>(buttons);
  return set < std::size(kAnswers) && pressed >= 1 && pressed <= 3 ? kAnswers[set][pressed - 1]
                                                                   : kNone;
}

}  // namespace

AlertAnswer miQVAlertEx(QVDoc owner, AlertIcon icon, AlertButtons buttons, QSConstText message,
                        QSConstText first, QSConstText second, QSConstText third, bool beep) {
  return CQVAlert(owner).IDisplay(icon, buttons, message, first, second, third, beep);
}

AlertAnswer miQVAlert(QVDoc owner, AlertIcon icon, AlertButtons buttons, QSConstText message,
                      bool beep) {
  return miQVAlertEx(owner, icon, buttons, message, nullptr, nullptr, nullptr, beep);
}

AlertAnswer miQVAlertChar(QVDoc owner, AlertIcon icon, AlertButtons buttons, const char* message,
                          bool beep) {
  return OrOnHostError(AlertAnswer::kNone, [&] {
    return miQVAlert(owner, icon, buttons, TextOrNull(message).get(), beep);
  });
}

AlertAnswer miQVAlertCode(QVDoc owner, AlertIcon icon, AlertButtons buttons, StrIDS message,
                          QSConstText insert, bool beep) {
  return OrOnHostError(AlertAnswer::kNone, [&] {
    const Text text(HostData_NewText());
    miGetQSText(message, text.get());
    if (insert) HostData_ReplaceString(text.get(), "%s", insert);
    return miQVAlert(owner, icon, buttons, text.get(), beep);
  });
}

AlertAnswer miQVAlertCodeEx(QVDoc owner, AlertIcon icon, AlertButtons buttons, StrIDS message,
                            const char* insert, bool beep) {
  return OrOnHostError(AlertAnswer::kNone, [&] {
    return miQVAlertCode(owner, icon, buttons, message, TextOrNull(insert).get(), beep);
  });
}

bool AskToGrant(QVDoc owner, const std::string& message) {
  return OrOnHostError(false, [&] {
    const Text text = TextOrNull(message.c_str());
    QVAlertParams params{.owner = owner,
                         .icon = AlertIcon::kQuestion,
                         .message = text.get(),
                         .buttons = AlertButtons::kYesNo,
                         .grantsRight = true};
    return Translate(params.buttons, HostApplication_ShowAlert(&params)) == AlertAnswer::kYes;
  });
}

int32_t CQVAlert::IDisplayOld(AlertIcon icon, AlertButtons buttons, QSConstText message,
                              QSConstText first, QSConstText second, QSConstText third,
                              bool beep) const {
  QVAlertParams params{.owner = owner_,
                       .icon = icon,
                       .message = message,
                       .beep = beep,
                       .buttons = buttons,
                       .labels = {first, second, third}};
  return OrOnHostError(0, [&] { return HostApplication_ShowAlert(&params); });
}

AlertAnswer CQVAlert::IDisplay(AlertIcon icon, AlertButtons buttons, QSConstText message,
                               QSConstText first, QSConstText second, QSConstText third,
                               bool beep) const {
  return Translate(buttons, IDisplayOld(icon, buttons, message, first, second, third, beep));
}

AlertAnswer CQVAlertEx::IDisplay(AlertIcon icon, AlertButtons buttons, StrIDS message,
                                 QSConstText insert, bool beep) const {
  return miQVAlertCode(owner_, icon, buttons, message, insert, beep);
}

AlertAnswer CQVAlertEx::Display(AlertIcon icon, AlertButtons buttons, const char* message,
                                bool beep, QVDoc owner) {
  return miQVAlertChar(owner, icon, buttons, message, beep);
}
