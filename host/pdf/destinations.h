// The places in a document that links, bookmarks and actions lead to.
#pragma once

#include "pdf/document.h"
#include "pdf/name_tree.h"

namespace host {

// The entries of the document's tree of named destinations. It is read once and kept while the
// document does not change, so that work over many links grows with the links alone.
const NameTreeEntries& NamedDestinationsOf(PDDoc doc);

// The array that a destination is or names; the null object when there is none.
QPDFObjectHandle ResolveDestination(PDDoc doc, QPDFObjectHandle destination);

// -1 when the destination leads to no page of the document.
int32_t PageOfDestination(PDDoc doc, const QPDFObjectHandle& destination);

}  // namespace host
