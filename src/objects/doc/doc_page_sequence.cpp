// The members that add, copy, move and extract pages.
#include <algorithm>

#include "foundation/host_error.h"
#include "foundation/progress.h"
#include "hostdata/cos/smart_page.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "objects/doc/doc_object.h"
#include "objects/doc/overwrite.h"
#include "plugin/security/path_safety.h"
#include "plugin/security/script_path.h"
#include "tezra/host/application.h"
#include "tezra/host/document.h"
#include "tezra/numbers.h"
#include "tezra/owned.h"

namespace {

// The largest page a document may have, in points.
constexpr int32_t kLargestSide = 32767;

QSFixed SideOf(int32_t points) {
  return std::clamp(points, -kLargestSide, kLargestSide) * kFixedOne;
}

// A path of a script, beside the document's own file when it is relative. Blanks alone name none.
CQSPathName PathOfArgument(DocCall& call, const CQSText& text) {
  const std::u16string units = text.Units();
  if (units.find_first_not_of(u" \t\r\n") == std::u16string::npos) {
    throw ScriptError::Type("cPath");
  }
  CQSPathName path = ResolveScriptPath(text, {.relativeTo = call.Document()});
  if (!path) throw ScriptError::Type("cPath");
  return path;
}

// A document opened for the length of a call.
class SourceDocument {
 public:
  explicit SourceDocument(const CQSPathName& path)
      : doc_(HostDocument_OpenDocument(path.get(), path.fileSys(), PasswordPrompt::kWhenNeeded)) {}
  SourceDocument(const SourceDocument&) = delete;
  SourceDocument& operator=(const SourceDocument&) = delete;
  ~SourceDocument() { HostDocument_ReleaseDocument(doc_); }
  operator PDDoc() const { return doc_; }

 private:
  PDDoc doc_;
};

// Has no dead test: a closed document gives GeneralError.
void NewPage(Call& call) {
  call.RequirePrivilege(kBatchOrConsole);
  const auto document = [&] { return call.Private<PDDoc>(kPDDocKey); };
  if (HostDocument_RequestPermission(document(), PermissionObject::kPage,
                                     PermissionOperation::kModify) != PermissionStatus::kGranted) {
    throw ScriptError::NotAllowed();
  }
  int32_t number = HostDocument_GetPageCount(document()), width = 612, height = 792;
  call.Parse(Optional("nPage", number), Optional("nWidth", width), Optional("nHeight", height));
  const PDDoc doc = document();
  number = std::clamp(number, 0, HostDocument_GetPageCount(doc));
  const QSFixedRect box{.left = 0, .top = SideOf(height), .right = SideOf(width), .bottom = 0};
  const CSmartPDPage created(HostDocument_CreatePage(doc, number - 1, box));
}

// What insertPages and replacePages share: the page, the source and its range.
struct Copy {
  int32_t page = 0;
  CQSText path;
  std::optional<int32_t> start, end;
};

// Only the user's own code may copy pages in, as the restriction table says.
Copy ParseCopy(DocCall& call, PermissionOperation operation) {
  call.Document(operation, PermissionObject::kPage);
  // The path is required although the page before it is not.
  if (TZObjectGetLen(call.arguments()) == 0) throw ScriptError::MissingArg("cPath");
  Copy copy;
  call.Parse(Optional("nPage", copy.page), Required("cPath", copy.path),
             Optional("nStart", copy.start), Optional("nEnd", copy.end));
  return copy;
}

// Checks a range of the source's pages, which without arguments is its first page.
PageRange SourceRange(const Copy& copy, PDDoc source) {
  const int32_t count = HostDocument_GetPageCount(source);
  PageRange range{0, 0};
  if (copy.start) range = {*copy.start, copy.end.value_or(*copy.start)};
  if (copy.end) range.last = *copy.end;
  if (range.first < 0 || range.first >= count) throw ScriptError::Type("nStart");
  if (range.last < 0 || range.last >= count) throw ScriptError::Type("nEnd");
  return range;
}

void InsertPages(DocCall& call) {
  const Copy copy = ParseCopy(call, PermissionOperation::kInsert);
  const PDDoc doc = call.Document();
  if (copy.page < -1 || copy.page >= HostDocument_GetPageCount(doc)) {
    throw ScriptError::Type("nPage");
  }
  const SourceDocument source(PathOfArgument(call, copy.path));
  const PageRange range = SourceRange(copy, source);
  const Progress progress(IDS_PROGRESSMONITOR_INSERTPAGES);
  HostDocument_InsertPages(doc, copy.page, source, range.first, range.size(), progress.monitor(),
                           progress.monitorData(), progress.cancel(), progress.cancelData());
}

void ReplacePages(DocCall& call) {
  const Copy copy = ParseCopy(call, PermissionOperation::kReplace);
  const PDDoc doc = call.Document();
  call.RequirePage(copy.page, "nPage");
  const SourceDocument source(PathOfArgument(call, copy.path));
  PageRange range = SourceRange(copy, source);
  // The replacement never runs past the document's last page.
  const int32_t room = HostDocument_GetPageCount(doc) - copy.page;
  if (range.size() > room) range.last = range.first + room - 1;
  const Progress progress(IDS_PROGRESSMONITOR_REPLACEPAGES);
  HostDocument_ReplacePages(doc, copy.page, source, range.first, range.size(), progress.monitor(),
                            progress.monitorData(), progress.cancel(), progress.cancelData());
}

// The new document's object, or null when the pages went to a file.
TZObject ExtractPages(DocCall& call) {
  call.Document(PermissionOperation::kCopy, PermissionObject::kPage);
  std::optional<int32_t> start, end;
  std::optional<CQSText> pathText;
  call.Parse(Optional("nStart", start), Optional("nEnd", end), Optional("cPath", pathText));
  const PDDoc doc = call.Document();

  CQSPathName path;
  if (pathText && !pathText->isEmpty()) {
    path = PathOfArgument(call, *pathText);
    call.RequirePrivilege(kBatchOrConsole);
    if (!TZIsPathNameSafe(path.fileSys(), path.get(), "pdf")) throw ScriptError::NotAllowed();
  }
  const PageRange range = call.Range(start, end, call.AllPages());
  if (range.size() < 1) throw ScriptError::Type("nEnd");
  // The file may be the document's own.
  if (path) ConfirmOverwrite(path, TZErrorType::kGeneral);

  const PDDoc extract = HostDocument_NewDocument();
  const Progress progress(IDS_PROGRESSMONITOR_EXTRACTPAGES);
  const auto copyPages = [&] {
    HostDocument_InsertPages(extract, -1, doc, range.first, range.size(), progress.monitor(),
                             progress.monitorData(), progress.cancel(), progress.cancelData());
  };
  if (path) {
    const OnExit closing([&] { HostDocument_ReleaseDocument(extract); });
    copyPages();
    HostDocument_Save(extract, PDSaveFlags::kNone, path.get(), path.fileSys());
    return nullptr;
  }
  // The window takes over the reference of the document's making.
  const QSErrorCode error = CatchHostError([&] {
    copyPages();
    HostApplication_OpenDocWindow(extract, nullptr);
  });
  if (error != kNoError) {
    HostDocument_ReleaseDocument(extract);
    throw ScriptError::Raise(error);
  }
  return TZDocObjFromPDDoc(extract);
}

void MovePage(DocCall& call) {
  const PDDoc doc = call.Document(PermissionOperation::kReorder, PermissionObject::kPage);
  int32_t number = 0, after = HostDocument_GetPageCount(doc) - 1;
  call.Parse(Optional("nPage", number), Optional("nAfter", after));
  call.RequirePage(number, "nPage");
  if (after < -1 || after >= HostDocument_GetPageCount(call.Document())) {
    throw ScriptError::Type("nAfter");
  }
  HostDocument_MovePage(call.Document(), after, number);
}

constexpr Member kMembers[] = {
    Method<NewPage>("newPage"),           Method<InsertPages>("insertPages"),
    Method<ReplacePages>("replacePages"), Method<ExtractPages>("extractPages"),
    Method<MovePage>("movePage"),
};

}  // namespace

constinit const MemberList kDocPageSequenceMembers = kMembers;
