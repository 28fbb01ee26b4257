// Resolves explicit and named destinations.
#include "pdf/destinations.h"

#include "pdf/name_tree.h"
#include "pdf/walk.h"

namespace host {

QPDFObjectHandle ResolveDestination(PDDoc doc, QPDFObjectHandle destination) {
  if (destination.isName()) {
    destination = ValueAt(CatalogOf(doc).getKey("/Dests"), destination.getName());
  } else if (destination.isString()) {
    const auto entry = EntriesOf(NameTreeOf(doc, "/Dests")).extract(destination.getStringValue());
    if (entry) destination = entry.mapped();
  }
  if (destination.isDictionary()) destination = destination.getKey("/D");
  return destination.isArray() ? destination : QPDFObjectHandle::newNull();
}

int32_t PageOfDestination(PDDoc doc, const QPDFObjectHandle& destination) {
  QPDFObjectHandle array = ResolveDestination(doc, destination);
  if (array.isNull() || array.getArrayNItems() == 0) return -1;
  return PageNumberOf(doc, array.getArrayItem(0));
}

}  // namespace host
