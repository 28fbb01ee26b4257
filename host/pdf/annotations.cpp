// Annotations, which are their dictionaries.
#include "pdf/objects.h"
#include "pdf/walk.h"
#include "tezra/host/document.h"

namespace host {

PDAnnot HostDocument_AnnotFromObject(CosObj object) { return object; }

CosObj HostDocument_AnnotGetObject(PDAnnot annot) { return annot; }

bool HostDocument_AnnotIsValid(PDAnnot annot) {
  return ValueAt(ObjectOf(annot), "/Subtype").isName();
}

bool HostDocument_AnnotsEqual(PDAnnot a, PDAnnot b) { return HostObjects_Equal(a, b); }

}  // namespace host
