// The document's Info dictionary.
#include "core/error.h"
#include "pdf/document.h"
#include "tezra/host/document.h"

namespace host {

void HostDocument_SetInfo(PDDoc doc, const char* key, const char* bytes, size_t size) {
  Require(key && *key, "An Info entry needs a name.");
  QPDF& pdf = CosDocOf(doc).pdf();
  QPDFObjectHandle trailer = pdf.getTrailer();
  QPDFObjectHandle info = trailer.getKey("/Info");
  if (!info.isDictionary()) {
    // Made indirect, since the trailer's /Info has to be a reference.
    info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    trailer.replaceKey("/Info", info);
  }
  // The key comes without its slash: "Title" sets /Title, replacing any earlier value. The bytes
  // are stored as given, so the caller must have encoded them as a PDF text string.
  info.replaceKey("/" + std::string(key),
                  QPDFObjectHandle::newString(std::string(&Deref(bytes), size)));
  CosDocOf(doc).NoteChange();
}

}  // namespace host
