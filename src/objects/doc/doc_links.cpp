// `getURL`, which opens a web address for the document.
#include "foundation/mail_address.h"
#include "hostdata/pdf/document_url.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "plugin/security/data_access.h"
#include "tezra/host/application.h"
#include "tezra/host/hyperlinks.h"

namespace {

void GetUrl(DocCall& call) {
  const QVDoc window = call.Window();
  if (!gHostHyperlinksHFT) throw ScriptError::NotSupportedHFT("HostHyperlinks");
  std::string url;
  bool append = true;
  call.Parse(Required("cURL", url), Optional("bAppend", append));
  const PDDoc doc = call.Document();
  // A relative address is screened as what it resolves to, such as a file beside the document.
  const std::string absolute = url.empty() ? url : MailFormAddress(ComputeAbsoluteURL(doc, url));
  const CQSText text = CQSText::FromUtf8(absolute);
  // The sender is the document whose code calls, which may use another document's member.
  const PDDoc calling = CallingDocument();
  const PDDoc sender = calling ? calling : doc;
  if (!TZDocDataAccessAttempt(sender, TZDataAccessType::kOut, text.get(), true, true)) {
    throw ScriptError::NotAllowed();
  }
  if (url.empty()) return;
  if (IsRestrictedJSScheme(call.context(), doc, text.get())) throw ScriptError::NotAllowed();
  if (!HostHyperlinks_OpenUrlInDoc(window, absolute.c_str())) throw ScriptError::General();
}

constexpr Member kMembers[] = {Method<GetUrl>("getURL")};

}  // namespace

constinit const MemberList kDocLinksMembers = kMembers;
