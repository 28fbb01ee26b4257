// The outline of a document.
#include "pdf/objects.h"
#include "tezra/host/document.h"

namespace host {

PDBookmark HostDocument_BookmarkFromPDFObject(CosObj object) {
  return ObjectOf(object).isDictionary() ? object : PDBookmark();
}

}  // namespace host
