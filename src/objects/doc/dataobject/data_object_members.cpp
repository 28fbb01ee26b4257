// The members of documents that make, read, import, export and open their embedded files.
#include <algorithm>
#include <map>

#include "foundation/alert.h"
#include "foundation/file.h"
#include "foundation/host_error.h"
#include "foundation/local_strings.h"
#include "foundation/notifications.h"
#include "foundation/stream.h"
#include "hostdata/streams/stream_objects.h"
#include "objects/doc/dataobject/data_object.h"
#include "objects/doc/dataobject/embedded_files.h"
#include "objects/doc/doc_call.h"
#include "objects/doc/doc_members.h"
#include "objects/doc/doc_things.h"
#include "runtime/clients.h"
#include "runtime/event.h"
#include "runtime/upcalls.h"
#include "tezra/host/application.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/document.h"
#include "tezra/host/shell.h"

namespace {

// A document opened from an attachment, and the file that it was read from. It closes with the
// document that holds the attachment, unless a script closes it first.
struct OpenedAttachment {
  PDDoc doc = nullptr;
  CQSPathName file;
};
std::map<std::pair<PDDoc, std::u16string>, OpenedAttachment> s_opened;

void AttachmentsDocDidCloseHdl(PDDoc doc, void*) {
  std::vector<OpenedAttachment> ended;
  std::erase_if(s_opened, [&](auto& entry) {
    const bool ends = entry.first.first == doc || entry.second.doc == doc;
    if (ends) ended.push_back(std::move(entry.second));
    return ends;
  });
  // Releasing one closes it, which comes back here.
  for (OpenedAttachment& attachment : ended) {
    if (attachment.doc != doc) IgnoreErrors([&] { HostDocument_ReleaseDocument(attachment.doc); });
    IgnoreErrors([&] { CQSFile().remove(attachment.file); });
  }
}

// The members of documents. A missing document is a GeneralError even for the getter.
class DocDataCall : public Call {
 public:
  using Call::Call;

  PDDoc Document() const {
    const auto doc = GetPrivate<PDDoc>(self(), kPDDocKey);
    if (!doc) throw ScriptError::General();
    return doc;
  }
  PDDoc Document(PermissionOperation operation) const {
    const PDDoc doc = Document();
    if (HostDocument_RequestPermission(doc, PermissionObject::kEmbeddedFile, operation) !=
        PermissionStatus::kGranted) {
      throw ScriptError::NotAllowed();
    }
    return doc;
  }
  // Throws TypeError naming "cName" for an entry that the document lacks.
  CosObj FileSpec(const std::u16string& name) const {
    const CosObj fileSpec = FindEmbeddedFile(Document(), name);
    if (fileSpec == CosObj()) throw ScriptError::Type("cName");
    return fileSpec;
  }
};

// The data could be stored encrypted by a filter of its own only if the file could be written so.
void RefuseCryptFilter(const std::optional<std::string>& filter) {
  if (filter) throw ScriptError::Raise(kErrorNotImplemented);
}

void DataObjects(DocDataCall& call) {
  const PDDoc doc = call.Document();
  ReturnObjects(call, EmbeddedFilesOf(doc), [&](const EmbeddedFileEntry& entry) {
    return DataObjectFor(call.context(), doc, entry.first);
  });
}

TZObject GetDataObject(DocDataCall& call) {
  std::u16string name;
  call.Parse(Required("cName", name));
  call.FileSpec(name);
  return DataObjectFor(call.context(), call.Document(), name);
}

void RemoveDataObject(DocDataCall& call) {
  call.Document(PermissionOperation::kDelete);
  call.Return(nullptr);
  std::u16string name;
  call.Parse(Required("cName", name));
  RemoveEmbeddedFile(call.Document(), name);
}

QSTimeRec Now() {
  QSTimeRec now{};
  HostAuxiliary_GetCurrentTimeRecord(&now);
  return now;
}

void CreateDataObject(DocDataCall& call) {
  call.Document(PermissionOperation::kCreate);
  call.Return(nullptr);
  std::u16string name;
  std::u16string value;
  std::string mimeType = "text/plain";
  std::optional<std::string> filter;
  call.Parse(Required("cName", name), Required("cValue", value), Optional("cMIMEType", mimeType),
             Optional("cCryptFilter", filter));
  if (name.empty()) throw ScriptError::Type("cName");
  if (mimeType.empty()) throw ScriptError::Type("cMIMEType");
  RefuseCryptFilter(filter);
  const PDDoc doc = call.Document();
  const EmbeddedFileData data{
      .bytes = CQSText(value).PdfText(), .fileName = name, .mimeType = mimeType, .created = Now()};
  PutEmbeddedFile(doc, name, NewEmbeddedFile(doc, data));
}

// The path that a script names, against the document's own folder.
CQSPathName ScriptPath(PDDoc doc, const std::u16string& path) {
  const CQSPathName base(CQSFile(HostDocument_GetFile(doc)));
  const QSFileSys fileSys = base ? base.fileSys() : HostUtility_GetDefaultFileSystem();
  return CQSPathName::Adopt(
      HostUtility_PathFromDIPathText(fileSys, CQSText(path).get(), base.get()), fileSys);
}

constexpr char kAnyFile[] = "Any file";

// The localised text of a key that has no id.
std::string LocalKeyText(const char* key) {
  CQSText text;
  miGetLocalStringExFromStrID(key, text.get());
  return text.Utf8();
}

// Null when the user cancels.
CQSPathName AskForFile(bool (*dialog)(const QVFileDialogParams*, QSFileSys*, QSPathName*),
                       const QVFileDialogParams& params) {
  QSFileSys fileSys = nullptr;
  QSPathName path = nullptr;
  if (!dialog(&params, &fileSys, &path)) return {};
  return CQSPathName::Adopt(path, fileSys);
}

// Whether the file could be read and embedded.
// The attachment is named as the file, unless it is given the name of the file it stands for.
bool Embed(PDDoc doc, const std::u16string& name, const CQSPathName& path,
           std::u16string fileName = {}) {
  std::string bytes;
  if (CatchHostError([&] { bytes = ReadWholeFile(path); }) != kNoError) return false;
  if (fileName.empty()) fileName = path.getNewQSText(CQSPathName::kFileName).Units();
  const EmbeddedFileData data{
      .bytes = std::move(bytes), .fileName = std::move(fileName), .modified = Now()};
  PutEmbeddedFile(doc, name, NewEmbeddedFile(doc, data));
  return true;
}

bool ImportDataObject(DocDataCall& call) {
  call.Document(PermissionOperation::kImport);
  std::u16string name;
  std::optional<std::u16string> diPath;
  std::optional<std::string> filter;
  call.Parse(Required("cName", name), Optional("cDIPath", diPath),
             Optional("cCryptFilter", filter));
  const PDDoc doc = call.Document();
  CQSPathName path;
  if (diPath) {
    call.RequirePrivilege(kBatchOrConsole);
    path = ScriptPath(doc, *diPath);
  } else {
    if (!HostApplication_DocFromPDDoc(doc)) return false;
    // A document's script asks in a window that says so.
    std::string title = LocalKeyText("IDS_IMPORT_DATA_OBJECT_TITLE");
    if (!TZIsOperationAllowed(call.context(), kBatchOrConsole)) {
      title = LocalText(IDS_JAVASCRIPT_DIALOG_WARNING) + title;
    }
    path = AskForFile(HostApplication_ShowOpenFileDialog,
                      {.filterDescription = kAnyFile, .title = title.c_str()});
  }
  if (!path) return false;
  RefuseCryptFilter(filter);
  return Embed(call.Document(), name, path);
}

// A file that the system opens may be a program, so a document's script needs the user's consent.
bool MayLaunch(const Call& call, const CQSPathName& path) {
  if (call.IsPrivileged(kBatchOrConsole)) return true;
  std::string question = LocalKeyText("IDS_LAUNCH_ATTACHMENT_QUESTION");
  const size_t name = question.find("%s");
  if (name != question.npos) {
    question.replace(name, 2, path.getNewQSText(CQSPathName::kFileName).Utf8());
  }
  return AskToGrant(nullptr, question);
}

// A PDF file in the viewer, any other file, forms data too, by the system's application: the
// viewer opens no forms data file as a document.
void OpenSavedFile(const Call& call, const CQSPathName& path) {
  if (path.isPDF(/*checkContent=*/true, CQSPathName::PdfKind::kPdf)) {
    HostApplication_OpenDocument(path.get(), path.fileSys());
  } else if (MayLaunch(call, path)) {
    HostShell_LaunchFile(path.fileSys(), path.get());
  }
}

void ExportDataObject(DocDataCall& call) {
  call.Document(PermissionOperation::kExport);
  call.Return(nullptr);
  std::u16string name;
  std::optional<std::string> diPath;
  bool allowAuth = false;
  int32_t launch = 0;
  call.Parse(Required("cName", name), Optional("cDIPath", diPath),
             Optional("bAllowAuth", allowAuth), Optional("nLaunch", launch));
  if (diPath && !diPath->empty()) throw ScriptError::NotAllowed();
  const CosObj fileSpec = call.FileSpec(name);
  const PDDoc doc = call.Document();
  if (!HostApplication_DocFromPDDoc(doc)) return;
  const CQSText suggested(SafeFileName(FileNameOf(fileSpec)));
  const std::string exportTitle = LocalKeyText("IDS_EXPORT_DATA_OBJECT_TITLE");
  // Opened without asking where: from a file of its name in a folder of its own, which the viewer
  // removes when it ends.
  const CQSPathName target =
      launch == 2 ? miCreateQSTempFile(suggested.get())
                  : AskForFile(HostApplication_ShowSaveFileDialog, {.initialName = suggested.get(),
                                                                    .filterDescription = kAnyFile,
                                                                    .title = exportTitle.c_str()});
  if (!target) {
    if (launch == 2) throw ScriptError::General();
    return;
  }
  ReplaceWholeFile(target, ContentsOf(fileSpec));
  if (launch > 0) OpenSavedFile(call, target);
}

bool EmbedDocAsDataObject(DocDataCall& call) {
  call.Document(PermissionOperation::kImport);
  std::string name;
  TZObject other = nullptr;
  std::optional<std::string> filter;
  bool askUser = false;
  call.Parse(Required("cName", name), Required("oDoc", other), Optional("cCryptFilter", filter),
             Optional("bUI", askUser));
  const auto source = other ? GetPrivate<PDDoc>(other, kPDDocKey) : nullptr;
  if (!source || !HostApplication_DocFromPDDoc(source)) {
    throw ScriptError::InvalidArgs("Invalid oDoc parameter");
  }
  RefuseCryptFilter(filter);
  const PDDoc doc = call.Document();
  const std::u16string entry = FromUtf8(name);
  const bool modified = HostDocument_GetFlags(source) & kDocDirty;
  const bool mayCopy =
      HostDocument_RequestPermission(source, PermissionObject::kDocument,
                                     PermissionOperation::kFullSave) == PermissionStatus::kGranted;
  // Without a copy the attachment lacks the changes; the user may rather not have it.
  if (askUser && modified && !mayCopy) {
    const std::string question = LocalText(IDS_CANNOTSAVE_WARNING);
    if (!question.empty() && !HostApplication_AskYesNo(question.c_str())) return false;
  }
  const CQSPathName file(CQSFile(HostDocument_GetFile(source)));
  if (!(modified && mayCopy)) return file && Embed(doc, entry, file);
  // The document as it is now, through a copy that goes once it is embedded. A document that has
  // never been saved is named by the attachment.
  CQSPathName copy;
  copy.makeTemp();
  HostDocument_Save(source, PDSaveFlags::kCopy, copy.get(), copy.fileSys());
  const std::u16string fileName =
      file ? file.getNewQSText(CQSPathName::kFileName).Units() : entry + u".pdf";
  const bool embedded = Embed(doc, entry, copy, fileName);
  CQSFile().remove(copy);
  return embedded;
}

void GetDataObjectContents(DocDataCall& call) {
  std::u16string name;
  bool allowAuth = false;
  call.Parse(Required("cName", name), Optional("bAllowAuth", allowAuth));
  const CosObj fileSpec = call.FileSpec(name);
  call.Return(QSStmToTZObject(call.context(), kTemporary, OpenContents(fileSpec), true));
}

// The stream is read whole before anything changes. Its `read` may close the document or remove
// the entry, which end the call with an error and leave the file as it was.
void SetDataObjectContents(DocDataCall& call) {
  call.Document(PermissionOperation::kModify);
  call.Return(nullptr);
  std::u16string name;
  TZObject stream = nullptr;
  std::optional<std::string> filter;
  call.Parse(Required("cName", name), Required("oStream", stream),
             Optional("cCryptFilter", filter));
  call.FileSpec(name);
  RefuseCryptFilter(filter);
  if (!stream) throw ScriptError::Type("oStream");
  std::string bytes;
  {
    QSBool mustClose = false;
    const QSStm source = TZObjectToRdQSStm(stream, &mustClose);
    if (!source) throw ScriptError::Type("oStream");
    const OnExit close([&] {
      if (mustClose) IgnoreErrors([&] { HostUtility_CloseStream(source); });
    });
    bytes = ReadAll(source);
  }
  const PDDoc doc = call.Document();
  const CosObj fileSpec = call.FileSpec(name);
  const EmbeddedFileData data{.bytes = std::move(bytes),
                              .fileName = name,
                              .mimeType = MimeTypeOf(fileSpec).value_or(""),
                              .created = CreationDateOf(fileSpec),
                              .modified = Now(),
                              .description = DescriptionOf(fileSpec).value_or(u"")};
  PutEmbeddedFile(doc, name, NewEmbeddedFile(doc, data));
}

bool IsPdfName(std::u16string_view name) {
  constexpr std::u16string_view kExtension = u".pdf";
  if (name.size() < kExtension.size()) return false;
  const std::u16string_view tail = name.substr(name.size() - kExtension.size());
  return std::ranges::equal(tail, kExtension, [](char16_t a, char16_t b) {
    return (a < 0x80 ? std::tolower(a) : a) == b;
  });
}

// The document of an attached PDF file, opened once and found again.
TZObject OpenDataObject(DocDataCall& call) {
  std::u16string name;
  call.Parse(Required("cName", name));
  const CosObj fileSpec = call.FileSpec(name);
  if (!IsPdfName(FileNameOf(fileSpec))) throw ScriptError::NotAllowed();
  const std::pair key(call.Document(), name);
  auto found = s_opened.find(key);
  if (found == s_opened.end()) {
    OpenedAttachment opened;
    if (!opened.file.makeTemp()) throw ScriptError::General();
    if (const QSErrorCode error = CatchHostError([&] {
          ReplaceWholeFile(opened.file, ContentsOf(fileSpec));
          opened.doc = HostDocument_OpenDocument(opened.file.get(), opened.file.fileSys(),
                                                 PasswordPrompt::kNever);
          HostDocument_SetFlags(opened.doc, kDocTemporary);
        })) {
      IgnoreErrors([&] { CQSFile().remove(opened.file); });
      throw ScriptError::Raise(error);
    }
    found = s_opened.emplace(key, std::move(opened)).first;
  }
  const OpenedAttachment& opened = found->second;
  return TZDocObjFromPDDoc(opened.doc);
}

constexpr Member kMembers[] = {
    Getter<DataObjects>("dataObjects"),
    Method<GetDataObject>("getDataObject"),
    Method<RemoveDataObject>("removeDataObject"),
    Method<EmbedDocAsDataObject>("embedDocAsDataObject"),
    Method<ImportDataObject>("importDataObject"),
    Method<ExportDataObject>("exportDataObject"),
    Method<CreateDataObject>("createDataObject"),
    Method<GetDataObjectContents>("getDataObjectContents"),
    Method<SetDataObjectContents>("setDataObjectContents"),
    Method<OpenDataObject>("openDataObject"),
};

}  // namespace

constinit const MemberList kDocDataObjectMembers = kMembers;

void QTZOpenedAttachmentsInit() {
  RegisterNotification<Notification::kDocDidClose>(AttachmentsDocDidCloseHdl);
}
