// What identifies and protects a document: its identifier, its encryption and its certification.
#include "core/atom.h"
#include "core/error.h"
#include "pdf/document.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/document.h"

namespace host {
namespace {

// Null where the container is no dictionary.
QPDFObjectHandle Lookup(QPDFObjectHandle container, const char* key) {
  // Giving null instead of failing lets look-ups be chained through entries that may be absent.
  return container.isDictionary() ? container.getKey(key) : QPDFObjectHandle::newNull();
}

QPDFObjectHandle TrailerOf(PDDoc doc) { return CosDocOf(doc).pdf().getTrailer(); }

}  // namespace

size_t HostDocument_GetID(PDDoc doc, PDDocIdElement element, uint8_t* buffer, size_t size) {
  const auto index = static_cast<int>(element);
  QPDFObjectHandle pair = TrailerOf(doc).getKey("/ID");
  std::string bytes;
  if (pair.isArray() && index < pair.getArrayNItems()) {
    // Leaves `bytes` empty where the item is no string, so the result is 0, as for a missing /ID.
    pair.getArrayItem(index).getValueAsString(bytes);
  }
  // Copies at most `size` bytes, adds no terminating zero and returns the number copied: 16 bytes
  // into a buffer of 8 give 8.
  return bytes.copy(reinterpret_cast<char*>(&Deref(buffer)), size);
}

QSAtom HostDocument_GetCryptHandlerName(PDDoc doc) {
  QPDFObjectHandle filter = Lookup(TrailerOf(doc).getKey("/Encrypt"), "/Filter");
  // The name comes with its slash, which is cut off: "/Standard" gives "Standard".
  return filter.isName() ? AtomOf(filter.getName().substr(1)) : kNullAtom;
}

bool HostAuxiliary_IsDocCertified(PDDoc doc) {
  return Lookup(Lookup(CatalogOf(doc), "/Perms"), "/DocMDP").isDictionary();
}

}  // namespace host
