// The cross-site check, and what a saved document remembers of the sites it took data from.
#include "plugin/security/data_access.h"

#include <algorithm>

#include "foundation/alert.h"
#include "foundation/ascii.h"
#include "foundation/host_error.h"
#include "foundation/path_name.h"
#include "foundation/string_ids.h"
#include "foundation/text.h"
#include "hostdata/pdf/document_id.h"
#include "plugin/scripts/upcalls.h"
#include "plugin/security/global_settings.h"
#include "runtime/event.h"
#include "runtime/typed_values.h"
#include "runtime/upcalls.h"
#include "tezra/host/application.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/data.h"
#include "tezra/host/shell.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"

namespace {

constexpr char kShowAgainKey[] = "SToken-ShowAgain";
// The schemes that a viewer opens for a document's script. Any other is refused, among them
// "javascript:", "data:" and those that wrap a further address for their reader to open, such as
// "feed:file:..." and "jar:file:...".
constexpr std::string_view kOpenableSchemes[] = {"http", "https", "ftp", "mailto"};

enum WarningAnswer : int32_t { kNo = 1, kYes = 2, kDetails = 3 };

const SchemeAndHost kLocalFiles{"file", "localhost", ""};

using OwnedCabinet = Owned<QSCabinet, HostData_DestroyCabinet>;

bool IsLocalFileSystem(QSFileSys fileSys) {
  return !fileSys || fileSys == HostUtility_GetDefaultFileSystem() ||
         fileSys == HostUtility_GetAlternateFileSystem();
}

// A cabinet that gives the viewer's policy the address.
OwnedCabinet UrlCabinet(const std::string& url) {
  OwnedCabinet cabinet(HostData_NewCabinet());
  if (cabinet) {
    HostData_CabinetPutText(cabinet.get(), kDataAccessUrlKey, CQSText::FromUtf8(url).release());
  }
  return cabinet;
}

bool ViewerAllows(PDDoc doc, const OwnedCabinet& cabinet) {
  return cabinet && HostShell_QueryDocDataAccess(doc, DataAccessQuery::kUrl, cabinet.get());
}

// The list that "Details..." shows: every site that the document took data from.
void ShowEntryList(PDDoc doc, const STokenSets& token, const std::string& url) {
  std::vector<std::string> sites;
  for (const SchemeAndHost& source : token.sources)
    sites.push_back(source.scheme + "://" + source.host);
  ::ShowEntryList(doc, sites, url);
}

CQSText TextOf(StrIDS id) {
  CQSText text;
  text.set(id);
  return text;
}

// Asks the user, or takes the answer that the user asked to be kept.
int32_t AskAboutSharing(PDDoc doc, TZObject docObject, const STokenSets& token,
                        const std::string& url) {
  if (const intptr_t kept = GetPrivateNumber(docObject, kShowAgainKey)) return kept;
  const CQSText title = TextOf(IDS_JAVSCRIPT_SECURITYWARNING);
  const CQSText message = TextOf(IDS_MULTIPLE_RESOURCE_ACCESS);
  const CQSText no = TextOf(IDS_NO);
  const CQSText yes = TextOf(IDS_YES);
  const CQSText details = TextOf(IDS_JAVSCRIPT_DETAILS);
  const CQSText keep = TextOf(IDS_DONT_SHOW_WHILE_DOC_OPEN);
  // A box ticked before "Details..." is still ticked when the warning comes back.
  bool keepAnswer = false;
  for (;;) {
    QVAlertParams alert{.owner = HostApplication_DocFromPDDoc(doc),
                        .title = title.get(),
                        .icon = AlertIcon::kCaution,
                        .message = message.get(),
                        .labels = {no.get(), yes.get(), details.get()},
                        .hasCheckBox = true,
                        .checkBoxLabel = keep.get(),
                        .checked = keepAnswer,
                        .grantsRight = true};
    const int32_t answer = HostApplication_ShowAlert(&alert);
    keepAnswer = alert.checked;
    if (answer == kDetails) {
      ShowEntryList(doc, token, url);
      continue;
    }
    if (keepAnswer) SetPrivateNumber(docObject, kShowAgainKey, answer);
    return answer;
  }
}

// A new source that was not approved ends every approval.
void AddSource(STokenSets& token, const SchemeAndHost& origin) {
  if (token.sources.insert(origin).second && !token.approved.contains(origin)) {
    token.approved.clear();
  }
}

bool IsTheOnlySource(const STokenSets& token, const SchemeAndHost& origin) {
  return token.sources.size() == 1 && !CaseInsensitiveCompare(*token.sources.begin(), origin);
}

// An address's reader drops the spaces and controls before it, and tabs and line ends anywhere,
// so they would hide the scheme from the test but not from the reader.
std::string AsItsReaderSeesIt(std::string bytes) {
  const auto isControlOrSpace = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  bytes.erase(bytes.begin(), std::ranges::find_if_not(bytes, isControlOrSpace));
  std::erase_if(bytes, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
  return bytes;
}

// The scheme of an absolute address, empty for a relative one.
std::string_view SchemeOf(std::string_view url) {
  const std::string_view scheme = url.substr(0, url.find(':'));
  const auto isSchemeCharacter = [](char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '+' || c == '-' || c == '.';
  };
  if (scheme.size() == url.size() || scheme.empty() || !IsAsciiLetter(scheme.front()) ||
      !std::ranges::all_of(scheme, isSchemeCharacter)) {
    return {};
  }
  return scheme;
}

}  // namespace

SchemeAndHost GetSchemeAndHost(PDDoc doc, QSConstText url) {
  if (!url) return {};
  std::string text = CQSText(url).Utf8();
  const UrlParts parts = TZCrackURL(doc, text);
  const bool isFile = parts.kind == UrlKind::kFile;
  if (!isFile && parts.host.empty() && parts.path.empty()) return {};
  SchemeAndHost origin{std::string(parts.scheme),
                       std::string(!parts.host.empty() ? parts.host
                                   : isFile            ? "localhost"
                                                       : parts.path),
                       CQSText(url).Utf8()};
  if (origin.host.empty()) origin.host = "localhost";
  return origin;
}

// The privilege is that of the code that asks, as the shared check judges it: a trusted
// document's, but not another's code that such a document calls, nor code that uses its members.
bool IsPriviledgedJavaScript(TZContext context, PDDoc) {
  if (const TZObject event = TZEventStackGetTop();
      event && HostData_CabinetGetBool(TZEventGetCab(event), "bFEAT", false)) {
    return false;
  }
  return TZIsOperationAllowed(context, kBatchOrConsole);
}

bool IsRestrictedJSScheme(TZContext context, PDDoc doc, QSConstText url) {
  if (IsPriviledgedJavaScript(context, doc)) return false;
  std::string bytes = AsItsReaderSeesIt(url ? CQSText(url).Utf8() : "");
  if (bytes.empty()) return true;
  // What the address names once it is resolved against the document, as "/etc/passwd" and "c:/"
  // name files, whichever member opens it. Resolving makes a relative address absolute.
  if (TZCrackURL(doc, bytes).kind == UrlKind::kFile) return true;
  const std::string_view scheme = SchemeOf(bytes);
  return !scheme.empty() && std::ranges::none_of(kOpenableSchemes, [&](std::string_view openable) {
    return EqualsIgnoringCase(scheme, openable);
  });
}

// Scheme and host each on their own, so that "http://sa.test" is not "https://a.test".
bool CaseInsensitiveCompare(const SchemeAndHost& a, const SchemeAndHost& b) {
  return !EqualsIgnoringCase(a.scheme, b.scheme) || !EqualsIgnoringCase(a.host, b.host);
}

bool TZDocOriginAccessAttempt(PDDoc doc, TZDataAccessType type, const SchemeAndHost& origin,
                              bool ask, bool privilegedPass) {
  LoadGlobalSettings(doc);
  const TZObject docObject = TZDocObjFromPDDoc(doc);
  if (!docObject) return true;
  const TZContext context = TZObjectGetContext(docObject);
  STokenSets& token = EnsureSToken(docObject);

  const std::string url = !origin.url.empty() ? origin.url : origin.scheme + "://" + origin.host;
  const OwnedCabinet cabinet = UrlCabinet(url);
  const bool privileged = privilegedPass && IsPriviledgedJavaScript(context, doc);
  if (privileged && type == TZDataAccessType::kOut) return true;

  if (type == TZDataAccessType::kIn || privileged) {
    if (cabinet && ask && !privileged && !ViewerAllows(doc, cabinet)) return false;
    AddSource(token, origin);
    return true;
  }

  const bool permitted =
      token.sources.empty() || IsTheOnlySource(token, origin) || token.approved.contains(origin);
  if (permitted) {
    if (cabinet && ask && !ViewerAllows(doc, cabinet)) return false;
    if (type == TZDataAccessType::kBoth) token.sources.insert(origin);
    token.approved.insert(origin);
    return true;
  }
  if (HostShell_QueryDocDataAccess(doc, DataAccessQuery::kPolicyDecides, nullptr)) {
    return ViewerAllows(doc, cabinet);
  }
  if (AskAboutSharing(doc, docObject, token, url) != kYes) return false;
  if (type == TZDataAccessType::kBoth) AddSource(token, origin);
  token.approved.insert(origin);
  return true;
}

QSBool TZDocDataAccessAttempt(PDDoc doc, TZDataAccessType type, QSConstText url, QSBool ask,
                              QSBool privilegedPass) {
  const SchemeAndHost origin = GetSchemeAndHost(doc, url);
  if (!origin.scheme.empty() || !origin.host.empty()) {
    return TZDocOriginAccessAttempt(doc, type, origin, ask != 0, privilegedPass != 0);
  }
  if (privilegedPass && IsPriviledgedJavaScript(nullptr, doc)) return true;
  return ViewerAllows(doc, UrlCabinet(url ? CQSText(url).Utf8() : ""));
}

bool TZDocPathAccessAttempt(PDDoc doc, QSFileSys fileSys, QSPathName path) {
  if (!doc) return true;
  SchemeAndHost origin = kLocalFiles;
  if (!IsLocalFileSystem(fileSys)) {
    if (!path) return true;
    const HostBlock<char> url(HostUtility_UrlFromPath(fileSys, path));
    if (url) {
      origin = GetSchemeAndHost(doc, CQSText::FromUtf8(url.get()).get());
      if (origin.scheme.empty() || origin.host.empty()) origin = kLocalFiles;
    }
  }
  return TZDocOriginAccessAttempt(doc, TZDataAccessType::kIn, origin, false, true);
}

void QTZDocDidSave(PDDoc doc, QSErrorCode error) {
  if (error != kNoError) return;
  const TZObject docObject = QTZDocObjNew(doc, /*create=*/false);
  const auto* token = docObject ? GetPrivate<STokenSets*>(docObject, kSTokenKey) : nullptr;
  if (!token || token->sources.empty()) return;

  const std::string permanent = GetEncodedID(doc, PDDocIdElement::kPermanent);
  const std::string changing = GetEncodedID(doc, PDDocIdElement::kChanging);
  const auto known = std::ranges::find_if(gPDDSDeque, [&](const PDDocSecuritySet& saved) {
    return saved.permanentID == permanent && saved.changingID == changing;
  });
  if (known != gPDDSDeque.end()) {
    known->sources.insert(token->sources.begin(), token->sources.end());
    return;
  }
  if (gPDDSDeque.size() >= kRememberedDocuments) gPDDSDeque.pop_back();
  gPDDSDeque.push_front({permanent, changing, token->sources});
}
