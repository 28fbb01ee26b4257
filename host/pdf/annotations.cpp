// Annotations, which are their dictionaries, and the lists of them that pages keep.
#include "core/atom.h"
#include "core/error.h"
#include "pdf/document.h"
#include "pdf/objects.h"
#include "pdf/page_geometry.h"
#include "pdf/walk.h"
#include "tezra/host/document.h"

namespace host {
namespace {

QPDFObjectHandle AnnotsOf(PDPage page) {
  QPDFObjectHandle annots = ValueAt(DictionaryOf(page), "/Annots");
  return annots.isArray() ? annots : QPDFObjectHandle::newArray();
}

}  // namespace

PDAnnot HostDocument_AnnotFromObject(CosObj object) { return object; }

CosObj HostDocument_AnnotGetObject(PDAnnot annot) { return annot; }

bool HostDocument_AnnotIsValid(PDAnnot annot) {
  return ValueAt(ObjectOf(annot), "/Subtype").isName();
}

bool HostDocument_AnnotsEqual(PDAnnot a, PDAnnot b) { return HostObjects_Equal(a, b); }

int32_t HostDocument_PageGetAnnotCount(PDPage page) { return AnnotsOf(page).getArrayNItems(); }

PDAnnot HostDocument_PageGetAnnot(PDPage page, int32_t index) {
  QPDFObjectHandle annots = AnnotsOf(page);
  if (index < 0 || index >= annots.getArrayNItems()) {
    Raise(kErrorBadParameter, "The page has no annotation " + std::to_string(index) + ".");
  }
  return HandleOf(CosDocOf(Deref(page).doc), annots.getArrayItem(index));
}

QSAtom HostDocument_AnnotGetSubtype(PDAnnot annot) {
  QPDFObjectHandle subtype = ValueAt(ObjectOf(annot), "/Subtype");
  if (!subtype.isName()) Raise(kErrorWrongObjectType, "The annotation has no subtype.");
  return AtomOf(subtype.getName().substr(1));
}

QSFixedRect HostDocument_AnnotGetRect(PDAnnot annot) {
  QPDFObjectHandle rect = ValueAt(ObjectOf(annot), "/Rect");
  if (!rect.isArray() || rect.getArrayNItems() != 4) {
    Raise(kErrorWrongObjectType, "The annotation has no rectangle.");
  }
  double values[4];
  for (int i = 0; i < 4; ++i) values[i] = NumericValueOf(rect.getArrayItem(i));
  return FixedRectOf({std::min(values[0], values[2]), std::min(values[1], values[3]),
                      std::max(values[0], values[2]), std::max(values[1], values[3])});
}

}  // namespace host
