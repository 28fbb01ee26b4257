// The members of `app` that talk to the user: alerts, questions and beeps.
#include "foundation/local_strings.h"
#include "objects/app/app_members.h"
#include "runtime/script.h"
#include "tezra/host/application.h"
#include "ui/dialogs/response.h"

namespace {

// By `nIcon` and by `nType`; any other number stands for the first.
constexpr AlertIcon kIcons[] = {AlertIcon::kStop, AlertIcon::kCaution, AlertIcon::kQuestion,
                                AlertIcon::kNote};
constexpr AlertButtons kButtonSets[] = {AlertButtons::kOk, AlertButtons::kOkCancel,
                                        AlertButtons::kYesNo, AlertButtons::kYesNoCancel};

// What scripts get for a closed alert, Yes, No and Cancel.
constexpr int32_t kYesNoAnswers[] = {0, 4, 3, 2};

template <class T, size_t kCount>
T EntryOrFirst(const T (&table)[kCount], int32_t index) {
  return table[static_cast<size_t>(index) < kCount ? index : 0];
}

AlertIcon QTZAppMapAlertIcon(int32_t icon) { return EntryOrFirst(kIcons, icon); }

int32_t AnswerOf(AlertButtons buttons, int32_t pressed) {
  const bool asksYesOrNo = buttons == AlertButtons::kYesNo || buttons == AlertButtons::kYesNoCancel;
  return asksYesOrNo ? EntryOrFirst(kYesNoAnswers, pressed) : pressed;
}

// Lets the user tell a script's window from one of the application's own.
CQSText WithWarning(const CQSText& title) {
  return CQSText::FromUtf8(LocalText(IDS_JAVASCRIPT_DIALOG_WARNING)) + title.get();
}

int32_t QTZAppAlertCall(Call& call) {
  CQSText message;
  int32_t icon = 0;
  int32_t type = 0;
  CQSText title;
  TZObject doc = TZExecGetThis();
  TZObject checkBox = nullptr;
  call.Parse(Required("cMsg", message), Optional("nIcon", icon), Optional("nType", type),
             Optional("cTitle", title), Optional("oDoc", doc), Optional("oCheckbox", checkBox));
  if (!call.IsPrivileged(kBatchOrConsole)) title = WithWarning(title);

  QVAlertParams alert{.title = title.get(),
                      .icon = QTZAppMapAlertIcon(icon),
                      .message = message.get(),
                      .beep = true,
                      .buttons = EntryOrFirst(kButtonSets, type),
                      .hasCheckBox = checkBox != nullptr};
  CQSText label;
  if (checkBox) {
    if (const TZVal text = GetProperty(checkBox, "cMsg");
        TZValGetType(text) == TZValType::kString) {
      label = ValueAs<CQSText>(text);
      alert.checkBoxLabel = label.get();
    }
    const TZVal initial = GetProperty(checkBox, "bInitialValue");
    alert.checked = TZValGetType(initial) == TZValType::kBoolean && TZValGetBool(initial);
  }
  // Only now, since the check box's getters may have closed the document.
  alert.owner = HostApplication_DocFromPDDoc(GetPrivate<PDDoc>(doc, kPDDocKey));

  const int32_t pressed = HostApplication_ShowAlert(&alert);
  if (checkBox && !TZObjectSetEx(checkBox, NewValue(call.context(), "bAfterValue"),
                                 NewValue(call.context(), alert.checked), /*internal=*/false)) {
    throw PendingException();
  }
  return AnswerOf(alert.buttons, pressed);
}

void QTZAppBeepCall(Call& call) {
  constexpr auto kDefault = static_cast<int32_t>(BeepKind::kDefault);
  int32_t type = kDefault;
  call.Parse(Optional("nType", type));
  HostApplication_Beep(BeepKind{type >= 0 && type < kDefault ? type : kDefault});
}

void QTZAppResponseCall(Call& call) {
  CQSText question;
  CQSText title = CQSText::FromUtf8(LocalText(IDS_FULL_NAME));
  CQSText defaultAnswer;
  bool password = false;
  CQSText label;
  call.Parse(Optional("cQuestion", question), Optional("cTitle", title),
             Optional("cDefault", defaultAnswer), Optional("bPassword", password),
             Optional("cLabel", label));
  const bool warn = !call.IsPrivileged(kBatchOrConsole);
  if (warn) title = WithWarning(title);

  const ResponseRequest request{.title = title.get(),
                                .question = question.get(),
                                .defaultAnswer = defaultAnswer.get(),
                                .label = label.get(),
                                .password = password,
                                .securityNotice = warn};
  CQSText answer;
  WDGDisplayResponse(request, answer) ? call.Return(answer) : call.Return(nullptr);
}

constexpr Member kMembers[] = {
    Method<QTZAppAlertCall>("alert"),
    Method<QTZAppBeepCall>("beep"),
    Method<QTZAppResponseCall>("response"),
};

}  // namespace

constinit const MemberList kAppAlertMembers = kMembers;
