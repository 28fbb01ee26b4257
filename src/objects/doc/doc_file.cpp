// The members that tell about a document's file and its addresses.
#include <array>

#include "foundation/file.h"
#include "foundation/percent_encoding.h"
#include "hostdata/pdf/document_id.h"
#include "hostdata/pdf/document_url.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "plugin/security/data_access.h"
#include "runtime/safe_calls.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/document.h"
#include "tezra/host/kernel.h"

namespace {

// Empty for a document without a file. Reading it counts as taking data from the file, for the
// document whose code reads it, whichever document's path it is.
CQSText FilePathText(DocCall& call, CQSPathName::pathType form) {
  const PDDoc doc = call.Document();
  const CQSPathName path = CQSFile(HostDocument_GetFile(doc)).getPath();
  if (!TZDocPathAccessAttempt(CallingDocument(), path.fileSys(), path.get())) {
    throw ScriptError::NotAllowed();
  }
  return path.getNewQSText(form);
}

// The characters of a URL that a document may have stored as marked text.
std::u16string ReadableUrl(std::string_view url) {
  return IsMarked(url) ? FromMarkedOrUtf8(url) : UrlToUnits(url, /*keepAscii=*/false);
}

CQSText Path(DocCall& call) { return FilePathText(call, CQSPathName::kDeviceIndependent); }

CQSText DocumentFileName(DocCall& call) { return FilePathText(call, CQSPathName::kFileName); }

int64_t FileSize(DocCall& call) {
  const PDDoc doc = call.Document();
  const QSFile file = HostDocument_GetFile(doc);
  return file && !(HostDocument_GetFlags(doc) & kDocTemporary) ? HostUtility_GetFileEOF(file) : 0;
}

int32_t NumPages(DocCall& call) { return HostDocument_GetPageCount(call.Document()); }

bool RequiresFullSave(DocCall& call) {
  return HostDocument_GetFlags(call.Document()) & (kDocRequiresFullSave | kDocTemporary);
}

std::u16string BaseUrl(DocCall& call) { return ReadableUrl(QFPDDocGetBaseURI(call.Document())); }

void SetBaseUrl(DocCall& call, const std::u16string& url) {
  SetBaseURI(call.Document(PermissionOperation::kModify), UnitsToUrl(url));
}

// The running script's document takes data from the address that it reads.
std::u16string Url(DocCall& call) {
  const PDDoc doc = call.Document();
  const std::string base = QFPDDocGetBaseURI(doc);
  std::u16string url = ReadableUrl(base.empty() ? FileUrlOf(doc) : base);
  if (url.empty()) return url;
  if (!TZDocDataAccessAttempt(CallingDocument(), TZDataAccessType::kIn, CQSText(url).get(),
                              /*ask=*/true, /*privilegedPass=*/true)) {
    throw ScriptError::NotAllowed();
  }
  return url;
}

void SecurityHandler(DocCall& call) {
  const QSAtom name = HostDocument_GetCryptHandlerName(call.Document());
  if (name == kNullAtom) return call.Return(nullptr);
  call.Return(HostKernel_AtomToString(name));
}

std::array<TZVal, 2> DocId(DocCall& call) {
  const auto element = [&](PDDocIdElement which) {
    const std::string digits = GetEncodedID(call.Document(), which);
    return TZValCreateSafeString(call.context(), kTemporary, digits.c_str());
  };
  return {element(PDDocIdElement::kPermanent), element(PDDocIdElement::kChanging)};
}

// Answers for a closed document too.
bool Certified(Call& call) {
  const auto doc = GetPrivate<PDDoc>(call.self(), kPDDocKey);
  return doc && HostAuxiliary_IsDocCertified(doc);
}

constexpr Member kMembers[] = {
    Getter<FileSize>("filesize"),
    Getter<DocumentFileName>("documentFileName"),
    Getter<Path>("path"),
    Getter<NumPages>("numPages"),
    Getter<RequiresFullSave>("requiresFullSave"),
    Property<BaseUrl, SetBaseUrl>("baseURL"),
    Getter<Url>("URL"),
    Getter<SecurityHandler>("securityHandler"),
    Getter<DocId>("docID"),
    Getter<Certified>("certified"),
};

}  // namespace

constinit const MemberList kDocFileMembers = kMembers;
