// `mailDoc`, which hands the document to the viewer's mail.
#include "foundation/alert.h"
#include "foundation/host_error.h"
#include "foundation/local_strings.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "tezra/host/application.h"
#include "tezra/host/data.h"
#include "tezra/host/document.h"
#include "tezra/host/messaging.h"

namespace {

// Longer texts are refused rather than cut.
constexpr size_t kLongestText = 65536;

// Checks first, then hands over: the messaging table, the question about unsaved changes and the
// arguments all come before the cabinet is made, so a refusal there leaves no cabinet behind.
void MailDoc(DocCall& call) {
  const PDDoc doc = call.Document();
  const QVDoc window = HostApplication_DocFromPDDoc(doc);
  if (!gHostMessagingHFT) throw ScriptError::NotSupportedHFT("HostMessaging");
  // A declined question ends the script without an error.
  if (!call.IsPermitted(PermissionOperation::kFullSave) &&
      (HostDocument_GetFlags(doc) & kDocDirty) &&
      miQVAlertCode(window, AlertIcon::kQuestion, AlertButtons::kYesNo, IDS_CANNOTSAVE_WARNING,
                    nullptr, /*beep=*/false) != AlertAnswer::kYes) {
    throw PendingException();
  }

  bool showDialog = true;
  // Optional, unlike the other texts, because an absent cTo is an error without the dialog while
  // an empty one is let through.
  std::optional<std::u16string> to;
  std::u16string cc, bcc, subject, message;
  call.Parse(Optional("bUI", showDialog), Optional("cTo", to), Optional("cCc", cc),
             Optional("cBcc", bcc), Optional("cSubject", subject), Optional("cMsg", message));
  // Tested before the dialog is forced on below, so an unprivileged call with bUI false and no cTo
  // fails instead of showing the dialog.
  if (!showDialog && !to) throw ScriptError::MissingArg("cTo");
  // The limit counts UTF-8 bytes, not characters: 40000 characters of two bytes each make 80000
  // and are refused, while exactly 65536 bytes pass.
  if (CQSText(subject).Utf8().size() > kLongestText ||
      CQSText(message).Utf8().size() > kLongestText) {
    throw ScriptError(TZErrorType::kInvalidArgs);
  }
  // Only a privileged script may send without the dialog.
  if (!showDialog && !call.IsPrivileged(kBatchOrConsole)) showDialog = true;

  const QSCabinet cabinet = HostData_NewCabinet();
  const std::pair<const char*, const std::u16string*> texts[] = {{"to", to ? &*to : nullptr},
                                                                 {"cc", &cc},
                                                                 {"bcc", &bcc},
                                                                 {"subject", &subject},
                                                                 {"message", &message}};
  for (const auto& [key, text] : texts) {
    // Absent and empty texts get no key at all.
    if (text && !text->empty()) HostData_CabinetPutText(cabinet, key, CQSText(*text).release());
  }
  HostData_CabinetPutBool(cabinet, "silent", !showDialog);
  // Without a window the host is told the document by pointer instead.
  if (!window) HostData_CabinetPutPointer(cabinet, "pddoc", "PDDoc", call.Document());
  // A host error is caught here so that the cabinet is destroyed before the script's error is
  // raised.
  const QSErrorCode error = CatchHostError([&] { HostMessaging_SendDocument(window, cabinet); });
  HostData_DestroyCabinet(cabinet);
  if (error != kNoError) throw ScriptError::Raise(error);
}

constexpr Member kMembers[] = {Method<MailDoc>("mailDoc")};

}  // namespace

constinit const MemberList kDocMailMembers = kMembers;
