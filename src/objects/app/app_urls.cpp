// The members of `app` that reach beyond the viewer: web addresses, mail, the strings of other
// plug-ins and the colour profile.
#include "foundation/ascii.h"
#include "foundation/extension.h"
#include "foundation/local_strings.h"
#include "foundation/mail_address.h"
#include "foundation/resource_context.h"
#include "objects/app/app_members.h"
#include "plugin/security/data_access.h"
#include "runtime/arguments.h"
#include "tezra/host/application.h"
#include "tezra/host/chroma_inner.h"
#include "tezra/host/data.h"
#include "tezra/host/hyperlinks.h"
#include "tezra/host/messaging.h"
#include "tezra/host/shell.h"
#include "tezra/owned.h"

namespace {

// The viewer's own scheme, whose addresses it handles itself.
constexpr std::string_view kAppScheme = "qorvel:";
constexpr char kNewFrame[] = "_blank";
constexpr size_t kLongestMailPart = 65536;
constexpr char kWorkingRgbProfile[] = "sRGB IEC61966-2.1";

// A value of any type is taken as it stands, so a lone object of named arguments is read here.
void ParseNamed(Call& call, _TZArgParseRec* named, TZVal& first) {
  // The positional parse has already put the first argument into cURL as it stands, so
  // launchURL({cURL: a, bNewFrame: true}) arrives with the whole object as its address. Only then
  // are the fields read by name, over the values already set; two arguments, or a lone string,
  // leave those values alone.
  if (TZObjectGetLen(call.arguments()) != 1 || TZValGetType(first) != TZValType::kObject) return;
  _TZArgParseErrorRec error{};
  if (!TZArgParseObject(named, call.context(), TZValGetObject(first, kTemporary), &error)) {
    // Reading a field can run the script's own code, so an exception already pending goes on as it
    // is, and only otherwise is one made from the parser's error.
    if (!TZIsExceptionPending(call.context())) throw ScriptError(error.type, error.datum);
    throw PendingException();
  }
}

void QTZAppLaunchURLCall(Call& call) {
  TZVal address = nullptr;
  bool newFrame = false;
  call.Parse(Required("cURL", address), Optional("bNewFrame", newFrame));
  // The parse record writes through a pointer to QSBool, so the flag needs its own variable, which
  // starts with the positional value and keeps it when no object was given.
  QSBool newFrameFlag = newFrame;
  _TZArgParseRec named[] = {{"cURL", TZArgType::kValue, false, true, &address},
                            {"bNewFrame", TZArgType::kBoolean, false, true, &newFrameFlag},
                            {}};
  ParseNamed(call, named, address);
  // Taken only after ParseNamed, which may have replaced the address.
  const std::string url = MailFormAddress(TZValGetURL(address, kTemporary, nullptr));

  // The comparison covers the first seven characters and ignores case, so "QORVEL:x" matches; a
  // shorter address is compared whole and fails. A match ends here, so the checks and the frame
  // below concern other addresses only.
  if (EqualsIgnoringCase(std::string_view(url).substr(0, kAppScheme.size()), kAppScheme)) {
    return HostShell_OpenAppUrl(url.c_str());
  }
  const PDDoc doc = CallingDocument();
  const CQSText urlText = CQSText::FromPdfText(url);
  if (IsRestrictedJSScheme(call.context(), doc, urlText.get())) throw ScriptError::NotAllowed();
  // Opening an address can carry data out of the document, hence kOut. Asking is on here, while
  // printerNames passes false for it.
  if (!TZDocDataAccessAttempt(doc, TZDataAccessType::kOut, urlText.get(), true, true)) {
    throw ScriptError::NotAllowed();
  }
  const QVUrlTarget target{.frame = newFrameFlag ? kNewFrame : ""};
  if (!gHostHyperlinksHFT) throw ScriptError::NotSupportedHFT("HostHyperlinks");
  HostHyperlinks_OpenUrl(RunningWindow(), url.c_str(), 0, &target);
}

void QTZAppMailMsgCall(Call& call) {
  if (!gHostMessagingHFT) throw ScriptError::NotSupportedHFT("HostMessaging");
  bool showUser = true;
  CQSText to, cc, bcc, subject, message;
  call.Parse(Required("bUI", showUser), Optional("cTo", to), Optional("cCc", cc),
             Optional("cBcc", bcc), Optional("cSubject", subject), Optional("cMsg", message));
  // This tests bUI as the script gave it, before it may be raised below, so a silent message
  // without cTo is refused even to a script that would have been shown the window anyway.
  if (!showUser && to.isEmpty()) throw ScriptError(TZErrorType::kInvalidArgs);
  for (const CQSText* part : {&subject, &message}) {
    // The limit counts UTF-8 bytes, not characters: 65536 ASCII letters pass, but 32769 letters of
    // two bytes each make 65538 and are refused.
    if (part->Utf8().size() > kLongestMailPart) throw ScriptError(TZErrorType::kInvalidArgs);
  }
  // A script without privilege may prepare a message, but only the user sends it.
  if (!showUser && !call.IsPrivileged(kBatchOrConsole)) showUser = true;

  const Owned<QSCabinet, HostData_DestroyCabinet> cabinet(HostData_NewCabinet());
  const std::pair<const char*, const CQSText*> parts[] = {
      {"to", &to}, {"cc", &cc}, {"bcc", &bcc}, {"subject", &subject}, {"message", &message}};
  for (const auto& [key, text] : parts) {
    // An empty part gets no key at all, so the receiver finds it missing rather than blank.
    if (!text->isEmpty())
      HostData_CabinetPutText(cabinet.get(), key, HostData_CopyText(text->get()));
  }
  // Must follow the privilege step above: for a script without privilege showUser is true by now,
  // whatever it passed, so "silent" is false.
  HostData_CabinetPutBool(cabinet.get(), "silent", !showUser);
  HostMessaging_Send(cabinet.get());
}

// Stays in the member table so that a script gets a "not supported" error instead of finding no
// such method.
void QTZAppMailGetAddrsCall(Call&) { throw ScriptError::NotSupported(); }

// The plug-in of the last request, and where its strings are; a viewer keeps its plug-ins.
struct PlugInStrings {
  QSAtom name = kNullAtom;
  ResourceModule resources = nullptr;
};
PlugInStrings s_PlugInStringCache;

ResourceModule GetPlugInResources(QSAtom name) {
  for (int32_t index = 0; index < HostApplication_CountPlugIns(); ++index) {
    // Owned releases the record at the end of each pass and on the early return; the resources
    // handle is copied out before that.
    const Owned<QVPlugInInfo*, HostApplication_ReleasePlugInInfo> info(
        HostApplication_AcquirePlugInInfo(index));
    if (info && info->name == name) return info->resources;
  }
  return nullptr;
}

CQSText GetPlugInString(QSAtom name, const char* key) {
  // One entry is kept, and a failed search is kept too, with null resources. Asking again for the
  // same unknown name does not repeat the search until another name has replaced the entry.
  if (name != s_PlugInStringCache.name) {
    s_PlugInStringCache = {name, name == kNullAtom ? nullptr : GetPlugInResources(name)};
  }
  CQSText text;
  // Null resources have two meanings: for kNullAtom they are handed to the context below, for
  // another name they mean that nothing was found, and the text stays empty.
  if (name != kNullAtom && !s_PlugInStringCache.resources) return text;
  const StWDGResourceContext resources(s_PlugInStringCache.resources);
  miGetLocalStringExRaw(key, text.get());
  return text;
}

CQSText QTZAppGetStringCall(Call& call) {
  std::string plugIn, key;
  call.Parse(Required("cPlugInName", plugIn), Optional("cStringId", key));
  if (plugIn.empty()) throw ScriptError::Type("cPlugInName");
  // Parse lets cStringId be left out, but an absent or empty one still ends as a type error under
  // its name.
  if (key.empty()) throw ScriptError::Type("cStringId");
  return GetPlugInString(HostKernel_AtomFromString(plugIn.c_str()), key.c_str());
}

// Whatever it is given, scripts work in the one RGB space that the web uses.
void QTZAppSetProfileCall(Call&) {
  // The argument is never parsed, and a missing table or a host error is passed over, so a script
  // sees no failure from here.
  if (EnsureTable(gHostChromaInnerHFT, "HostChromaInner", 0x60000)) {
    IgnoreErrors([] { HostChromaInner_SetWorkingProfile(ProfileKind::kRgb, kWorkingRgbProfile); });
  }
}

constexpr Member kMembers[] = {
    Method<QTZAppLaunchURLCall>("launchURL"),       Method<QTZAppMailMsgCall>("mailMsg"),
    Method<QTZAppMailGetAddrsCall>("mailGetAddrs"), Method<QTZAppGetStringCall>("getString"),
    Method<QTZAppSetProfileCall>("setProfile"),
};

}  // namespace

constinit const MemberList kAppUrlMembers = kMembers;
