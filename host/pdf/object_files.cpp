// The documents that plug-ins make, open and save for themselves, such as FDF files.
#include <map>
#include <memory>

#include "core/error.h"
#include "pdf/objects.h"

namespace host {
namespace {

std::map<CosDoc, std::unique_ptr<_t_CosDoc>> s_pluginDocuments;

CosDoc KeepForPlugin(std::unique_ptr<_t_CosDoc> document) {
  const CosDoc handle = document.get();
  s_pluginDocuments[handle] = std::move(document);
  return handle;
}

}  // namespace

CosDoc HostObjects_NewDocument() {
  auto document = std::make_unique<_t_CosDoc>();
  QPDFObjectHandle root = document->pdf().getRoot();
  for (const std::string& key : root.getKeys()) root.removeKey(key);
  return KeepForPlugin(std::move(document));
}

void HostObjects_CloseDocument(CosDoc document) {
  const bool closed = s_pluginDocuments.erase(&OpenCosDoc(document)) > 0;
  Require(closed, "The document belongs to the viewer.");
}

void HostObjects_SetDirty(CosDoc document, bool dirty) { OpenCosDoc(document).SetDirty(dirty); }

CosObj HostObjects_GetRoot(CosDoc document) {
  _t_CosDoc& owner = OpenCosDoc(document);
  return HandleOf(owner, owner.pdf().getRoot());
}

CosObj HostObjects_GetInfoDict(CosDoc document) {
  _t_CosDoc& owner = OpenCosDoc(document);
  QPDFObjectHandle info = owner.pdf().getTrailer().getKey("/Info");
  return info.isDictionary() ? HandleOf(owner, info) : CosObj{};
}

}  // namespace host
