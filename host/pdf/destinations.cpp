// Resolves explicit and named destinations.
#include "pdf/destinations.h"

#include "pdf/walk.h"

namespace host {

const NameTreeEntries& NamedDestinationsOf(PDDoc doc) {
  return KeptEntriesOf(doc, NameTreeOf(doc, "/Dests"));
}

QPDFObjectHandle ResolveDestination(PDDoc doc, QPDFObjectHandle destination) {
  if (destination.isName()) {
    destination = ValueAt(CatalogOf(doc).getKey("/Dests"), destination.getName());
  } else if (destination.isString()) {
    const NameTreeEntries& named = NamedDestinationsOf(doc);
    const auto found = named.find(destination.getStringValue());
    if (found != named.end()) destination = found->second;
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
