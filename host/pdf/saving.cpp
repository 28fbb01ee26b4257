// Saves documents.
#include "core/atomic_file.h"
#include "core/error.h"
#include "core/file.h"
#include "core/path.h"
#include "pdf/document.h"
#include "pdf/xmp.h"
#include "tezra/host/document.h"
#include "tezra/host/utility.h"
#include "viewer/notifications.h"

namespace fs = std::filesystem;

namespace host {
namespace {

// libqpdf makes the identifier as it writes, and tells it in no other way than in the last trailer.
void AdoptIdentifier(QPDF& pdf, std::string_view written) {
  const size_t key = written.rfind("/ID [<");
  if (key == written.npos) return;
  const size_t start = written.find('[', key);
  const std::string array(written.substr(start, written.find(']', start) + 1 - start));
  pdf.getTrailer().replaceKey("/ID", QPDFObjectHandle::parse(array));
}

void Write(PDDoc doc, const fs::path& path, PDSaveFlags flags, QSFileSys fileSys) {
  _t_CosDoc& objects = CosDocOf(doc);
  std::string bytes;
  if (const auto error = Try([&] { bytes = objects.Serialize(); })) {
    Raise(error->code, "Cannot write " + path.string() + ": " + error->message);
  }
  ReplaceFile(path, bytes);

  // A copy that takes the place of the document's own file is no copy.
  std::error_code ignored;
  if (flags == PDSaveFlags::kCopy && !fs::equivalent(path, FilePathOf(doc), ignored)) return;
  if (doc->file) {
    ReopenFile(doc->file, fileSys, path);
  } else {
    doc->file = OpenFile(fileSys, path, QSFileMode::kRead);
  }
  AdoptIdentifier(objects.pdf(), bytes);
  HostDocument_ClearFlags(doc, kDocDirty | kDocRequiresFullSave | kDocTemporary);
}

}  // namespace

void SaveDocument(PDDoc doc, const fs::path& path, PDSaveFlags flags, QSFileSys fileSys) {
  Live(doc);
  Broadcast<Notification::kDocWillSave>(doc);
  if (IsOpen(doc)) Broadcast<Notification::kDocWillSaveEx>(doc);
  if (!IsOpen(doc)) {
    Raise(kErrorDocumentClosed, "Cannot write " + path.string() + ": the document was closed.");
  }
  const auto error = Try([&] {
    // A save reads every object anyway, so the pages left unread are checked first and a tree
    // found damaged is written as repaired.
    PagesOf(doc);
    PrepareInfoForSaving(doc, doc->savedInfo);
    Write(doc, path, flags, fileSys);
    doc->savedInfo = MirroredInfoOf(doc);
  });
  Broadcast<Notification::kDocDidSave>(doc, error ? error->code : kNoError);
  if (error) Raise(error->code, error->message);
}

void HostDocument_Save(PDDoc doc, PDSaveFlags flags, QSPathName path, QSFileSys fileSys) {
  const fs::path target = path ? PathOf(path) : FilePathOf(doc);
  if (target.empty()) Raise(kErrorDocumentHasNoFile, "The document has no file yet.");
  SaveDocument(doc, target, flags, path ? fileSys : HostUtility_GetFileFileSystem(doc->file));
}

}  // namespace host
