// The places in a document that links, bookmarks and actions lead to.
#pragma once

#include "pdf/document.h"

namespace host {

// The array that a destination is or names; the null object when there is none.
QPDFObjectHandle ResolveDestination(PDDoc doc, QPDFObjectHandle destination);

// -1 when the destination leads to no page of the document.
int32_t PageOfDestination(PDDoc doc, const QPDFObjectHandle& destination);

}  // namespace host
