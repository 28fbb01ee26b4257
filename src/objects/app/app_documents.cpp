// The members of `app` that open, make and list documents, and move through a window's history.
#include <vector>

#include "foundation/atoms.h"
#include "foundation/path_name.h"
#include "hostdata/cos/smart_page.h"
#include "objects/app/app_members.h"
#include "objects/doc/doc_object.h"
#include "plugin/scripts/upcalls.h"
#include "plugin/security/origins.h"
#include "runtime/script.h"
#include "runtime/upcalls.h"
#include "tezra/host/application.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/data.h"
#include "tezra/host/document.h"
#include "tezra/host/shell.h"
#include "tezra/host/utility.h"
#include "tezra/numbers.h"
#include "tezra/owned.h"

namespace {

constexpr EventKind kDocClose{"Doc", "Close"};

// The file systems through which a document would reach the web.
constexpr std::string_view kWebFileSystems[] = {"CHTTP", "CSSO"};

// The document object on whose behalf the calling code acts, if it is a document's.
TZObject ThisDocObject() {
  const PDDoc doc = CallingDocument();
  return doc ? QTZDocObjNew(doc, true) : nullptr;
}

void PageViewMove(void (*move)(QVPageView)) {
  const QVDoc window = RunningWindow();
  if (!window) return;
  if (CatchHostError([&] { move(HostApplication_DocGetPageView(window)); })) {
    throw ScriptError::General();
  }
}

void QTZAppGoBackCall(Call&) { PageViewMove(HostApplication_PageViewGoBack); }

void QTZAppGoForwardCall(Call&) { PageViewMove(HostApplication_PageViewGoForward); }

struct ActiveDocs {
  TZObject mine;
  std::vector<TZObject> listed;
};

bool ActiveDocsEnumProc(QVDoc window, void* data) {
  auto& state = *static_cast<ActiveDocs*>(data);
  const TZObject object = TZDocObjFromPDDoc(HostApplication_DocGetPDDoc(window));
  if (!object || !MaySee(object)) return true;
  // Documents that see each other share what they have been trusted with.
  ShareSTokenRecord(state.mine, object);
  state.listed.push_back(object);
  return true;
}

std::vector<TZObject> QTZAppGetActiveDocs(Call&) {
  ActiveDocs state{.mine = ThisDocObject()};
  state.listed.reserve(HostApplication_CountDocs());
  HostApplication_EnumDocs(ActiveDocsEnumProc, &state);
  return state.listed;
}

// Points beyond the range of fixed-point numbers become their limits.
QSFixed FixedFromPoints(int32_t points) {
  return Saturate(static_cast<double>(points) * kFixedOne);
}

TZObject QTZAppNewDocCall(Call& call) {
  call.RequirePrivilege(kBatchOrConsole);
  int32_t width = 612;
  int32_t height = 792;
  call.Parse(Optional("nWidth", width), Optional("nHeight", height));
  const QSFixedRect mediaBox{
      .left = 0, .top = FixedFromPoints(height), .right = FixedFromPoints(width), .bottom = 0};
  PDDoc doc = nullptr;
  const QSErrorCode error = CatchHostError([&] {
    doc = HostDocument_NewDocument();
    const CSmartPDPage page(HostDocument_CreatePage(doc, -1, mediaBox));
    HostApplication_OpenDocWindow(doc, nullptr);
  });
  if (error) {
    if (doc && !HostApplication_DocFromPDDoc(doc))
      IgnoreErrors([&] { HostDocument_ReleaseDocument(doc); });
    throw ScriptError::Raise(error);
  }
  return QTZDocObjNew(doc, true);
}

bool IsWebFileSystem(QSFileSys fileSys) {
  const std::string_view name = HostKernel_AtomToString(HostShell_GetFileSysName(fileSys));
  return std::ranges::find(kWebFileSystems, name) != std::end(kWebFileSystems);
}

bool MayReachUrl(const CQSText& url) {
  const PDDoc doc = CallingDocument();
  if (!doc) return true;
  const Owned<QSCabinet, HostData_DestroyCabinet> cabinet(HostData_NewCabinet());
  HostData_CabinetPutText(cabinet.get(), kDataAccessUrlKey, HostData_CopyText(url.get()));
  return HostShell_QueryDocDataAccess(doc, DataAccessQuery::kUrl, cabinet.get());
}

// The path of `text`, relative to the base file if there is one. The file system named by the
// script is kept where it reaches the same files as the base's.
CQSPathName ResolvePath(QSFileSys named, const CQSText& text, QSFile base) {
  const QSFileSys chosen = named ? named : HostUtility_GetDefaultFileSystem();
  if (!base)
    return CQSPathName::Adopt(HostUtility_PathFromDIPathText(chosen, text.get(), nullptr), chosen);

  const QSFileSys baseFileSys = HostUtility_GetFileFileSystem(base);
  CQSPathName basePath = CQSPathName::Adopt(HostUtility_AcquireFilePath(base), baseFileSys);
  QSFileSys used = baseFileSys;
  if (chosen == baseFileSys) {
    used = chosen;
  } else if (baseFileSys == HostUtility_GetDefaultFileSystem() &&
             chosen == HostUtility_GetAlternateFileSystem()) {
    used = chosen;
    CQSText diText;
    if (HostUtility_PathToDIPathText(baseFileSys, basePath.get(), diText.get()) == kNoError) {
      basePath =
          CQSPathName::Adopt(HostUtility_PathFromDIPathText(used, diText.get(), nullptr), used);
    }
  }
  return CQSPathName::Adopt(HostUtility_PathFromDIPathText(used, text.get(), basePath.get()), used);
}

// A document may not reopen itself while it closes, however the path is spelt.
bool IsOpenDocAllowedNow(const CQSPathName& path) {
  const TZObject event = TZEventStackGetTop();
  if (!event || !TZEventIs(event, kDocClose)) return true;
  const TZObject self = TZExecGetThis();
  const PDDoc closing = self ? GetPrivate<PDDoc>(self, kPDDocKey) : nullptr;
  const QSFile file = closing ? HostDocument_GetFile(closing) : nullptr;
  if (!file) return true;
  const CQSPathName closingPath =
      CQSPathName::Adopt(HostUtility_AcquireFilePath(file), HostUtility_GetFileFileSystem(file));
  return !(path == closingPath);
}

// The window of the document at the path, which is opened unless it is open already.
PDDoc OpenAt(const CQSPathName& path, bool hidden) {
  const QVDocOpenParams params{.visible = !hidden};
  PDDoc doc = HostAuxiliary_FindOpenDocument(path.get());
  if (doc && HostApplication_DocFromPDDoc(doc)) {
    HostApplication_OpenDocWithParams(doc, nullptr, &params);
    return doc;
  }
  // The window takes over this reference.
  if (doc) {
    HostDocument_AcquireDocument(doc);
  } else {
    doc = HostDocument_OpenDocument(path.get(), path.fileSys(), PasswordPrompt::kWhenNeeded);
  }
  if (const QSErrorCode error =
          CatchHostError([&] { HostApplication_OpenDocWithParams(doc, nullptr, &params); })) {
    if (!HostApplication_DocFromPDDoc(doc)) HostDocument_ReleaseDocument(doc);
    RaiseHostError(error);
  }
  return doc;
}

void QTZAppOpenDocCall(Call& call) {
  CQSText pathText;
  TZObject baseObject = nullptr;
  std::optional<std::string> fileSysName;
  bool hidden = false;
  bool useConversion = false;
  std::optional<std::string> destination;
  call.Parse(Required("cPath", pathText), Optional("oDoc", baseObject),
             Optional("cFS", fileSysName), Optional("bHidden", hidden),
             Optional("bUseConv", useConversion), Optional("cDest", destination));
  if (useConversion) call.RequirePrivilege(kBatchOrConsole);

  QSFile baseFile = nullptr;
  if (baseObject) {
    if (IsDead(baseObject)) throw ScriptError::DeadObject();
    const QVDoc baseWindow = HostApplication_DocFromPDDoc(GetPrivate<PDDoc>(baseObject, kPDDocKey));
    if (!baseWindow) throw ScriptError::General();
    if (HostApplication_IsDocExternal(baseWindow)) throw ScriptError::Range();
    baseFile = HostDocument_GetFile(HostApplication_DocGetPDDoc(baseWindow));
  }
  const QSFileSys named =
      fileSysName ? HostUtility_FindFileSystem(HostKernel_AtomFromString(fileSysName->c_str()))
                  : nullptr;
  if (named && baseFile && named != HostUtility_GetFileFileSystem(baseFile)) {
    throw ScriptError::Range();
  }

  PDDoc doc = nullptr;
  const QSErrorCode error = CatchHostError([&] {
    const CQSPathName path = ResolvePath(named, pathText, baseFile);
    if (!path) RaiseHostError(kErrorBadParameter);
    // However the web was reached, the viewer says whether the document may go there.
    if (IsWebFileSystem(path.fileSys()) && !MayReachUrl(pathText)) throw ScriptError::NotAllowed();
    if (!IsOpenDocAllowedNow(path)) throw ScriptError::NotAllowed();
    // A document opens documents, and reads no other file of its choosing.
    if (!call.IsPrivileged(kBatchOrConsole) &&
        !path.isPDF(/*checkContent=*/false, CQSPathName::PdfKind::kPdf)) {
      throw ScriptError::NotAllowed();
    }
    if (!path.isExistingFile()) RaiseHostError(kErrorFileNotFound);
    doc = OpenAt(path, hidden);
  });
  if (error || !doc) throw ScriptError::NotAllowed();

  const TZObject object = QTZDocObjNew(doc, true);
  if (object && MaySee(object)) call.Return(object);

  const QVDoc window = HostApplication_DocFromPDDoc(doc);
  if (destination && window) {
    const QVDestination named{.name = destination->c_str(), .nameSize = destination->size()};
    if (CatchHostError([&] {
          HostApplication_PageViewShowDestination(HostApplication_DocGetPageView(window), &named);
        })) {
      throw ScriptError::NotAllowed();
    }
  }
}

constexpr Member kMembers[] = {
    AppGetter<QTZAppGetActiveDocs>("activeDocs"), Method<QTZAppGoBackCall>("goBack"),
    Method<QTZAppGoForwardCall>("goForward"),     Method<QTZAppNewDocCall>("newDoc"),
    Method<QTZAppOpenDocCall>("openDoc"),
};

}  // namespace

constinit const MemberList kAppDocumentMembers = kMembers;
