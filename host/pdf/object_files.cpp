// The documents that plug-ins make, open and save for themselves, such as FDF files.
#include <map>
#include <memory>

#include "core/atomic_file.h"
#include "core/error.h"
#include "core/file.h"
#include "core/interrupts.h"
#include "core/path.h"
#include "pdf/objects.h"
#include "tezra/host/auxiliary.h"

namespace host {
namespace {

// Never destroyed: the PDF library's own static objects may be gone by the time a document that a
// plug-in left open would be.
auto& s_pluginDocuments = *new std::map<CosDoc, std::unique_ptr<_t_CosDoc>>;

// The map owns the document from here until HostObjects_CloseDocument erases it. Its raw address
// is both the key and the handle, so it is read before the move empties the pointer.
CosDoc KeepForPlugin(std::unique_ptr<_t_CosDoc> document) {
  const CosDoc handle = document.get();
  s_pluginDocuments[handle] = std::move(document);
  return handle;
}

}  // namespace

CosDoc HostObjects_NewDocument() {
  auto document = std::make_unique<_t_CosDoc>();
  QPDFObjectHandle root = document->pdf().getRoot();
  // The library hands out the keys as a set of their own, so removing entries does not disturb the
  // loop. The catalog itself stays, as an empty dictionary for the plug-in to fill.
  for (const std::string& key : root.getKeys()) root.removeKey(key);
  return KeepForPlugin(std::move(document));
}

CosDoc HostObjects_OpenDocument(QSPathName path, const char* header) {
  // A header longer than kPdfHeader passes here, while saving takes one of exactly eight bytes.
  Require(header && std::string_view(header).size() >= _t_CosDoc::kPdfHeader.size());
  const std::filesystem::path& name = PathOf(path);
  return KeepForPlugin(std::make_unique<_t_CosDoc>(name, ReadWholeFile(name), "", header));
}

// Builds the whole file in memory and swaps its header there before the target is touched. The
// dirty flag is cleared last, so an exception on the way leaves it as it was.
void HostAuxiliary_SaveObjectsDocument(CosDoc document, QSFile file, const char* header) {
  // A header of another size would move every offset in the file.
  constexpr size_t kHeaderSize = std::string_view("%PDF-1.7").size();
  Require(header && std::string_view(header).size() == kHeaderSize);
  std::string bytes = OpenCosDoc(document).Serialize();
  bytes.replace(0, kHeaderSize, header);

  DiskFile& target = DiskFileOf(file);
  target.Seek(0);
  target.Write(bytes);
  // Cuts off what a longer earlier content would leave behind: 900 bytes written over 1000 would
  // otherwise keep 100 old ones at the end.
  target.Resize(std::ssize(bytes));
  document->SetDirty(false);
}

bool HostObjects_EnumRevisionValues(CosDoc document, CosRevisionProc visit, void* data) {
  // The list is complete before the first visit, so objects that the visitor adds are not visited.
  // A visitor that answers false ends the walk, and the caller gets false.
  for (const QPDFObjectHandle& object : OpenCosDoc(document).pdf().getAllObjects()) {
    RaiseIfStopRequested();
    if (!visit(object.getGeneration(), data)) return false;
  }
  return true;
}

void HostAuxiliary_RevertObject(CosObj object) {
  const CosDoc document = DocumentOf(object);
  const QPDFObjectHandle current = ObjectOf(object);
  // An object without a document, or a direct one, which has no id of its own to revert by, is
  // left alone without an error.
  if (document && current.isIndirect()) document->RevertObject(current.getObjGen());
}

void HostObjects_CloseDocument(CosDoc document) {
  // Erasing the entry destroys the document. One that KeepForPlugin never stored erases nothing
  // and is refused.
  const bool closed = s_pluginDocuments.erase(&OpenCosDoc(document)) > 0;
  Require(closed, "The document belongs to the viewer.");
}

void HostObjects_SetDirty(CosDoc document, bool dirty) { OpenCosDoc(document).SetDirty(dirty); }

uint64_t HostObjects_GetChangeCount(CosDoc document) { return OpenCosDoc(document).changeCount(); }

CosObj HostObjects_GetRoot(CosDoc document) {
  _t_CosDoc& owner = OpenCosDoc(document);
  return HandleOf(owner, owner.pdf().getRoot());
}

CosObj HostObjects_GetInfoDict(CosDoc document) {
  _t_CosDoc& owner = OpenCosDoc(document);
  QPDFObjectHandle info = owner.pdf().getTrailer().getKey("/Info");
  // A missing /Info reads as the null object and so gives the empty handle; none is created.
  return info.isDictionary() ? HandleOf(owner, info) : CosObj{};
}

}  // namespace host
