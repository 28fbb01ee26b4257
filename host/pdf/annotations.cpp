// Annotations, which are their dictionaries, and their appearances drawn as page content.
#include <qpdf/QPDFAnnotationObjectHelper.hh>

#include <string>

#include "core/atom.h"
#include "core/error.h"
#include "core/fixed.h"
#include "pdf/document.h"
#include "pdf/objects.h"
#include "pdf/page_geometry.h"
#include "pdf/walk.h"
#include "tezra/host/document.h"

namespace host {
namespace {

// Lists a page's annotations, reads and edits their dictionaries, and turns their appearances into
// a content stream for a destination document. The list is kept on the page and stamped with the
// document's change count, so edits have to note a change for it to be read afresh.
uint64_t s_annotationListsRead = 0;

// Read again only after a change of the document.
const std::vector<QPDFObjectHandle>& AnnotationsOf(PDPage page) {
  const uint64_t now = CosDocOf(Deref(page).doc).changeCount();
  if (page->annotationsAt == now) return page->annotations;
  ++s_annotationListsRead;
  page->annotations.clear();
  // Without a stamp, a read that throws halfway leaves no partial list that a later call would
  // take for the whole one.
  page->annotationsAt.reset();
  QPDFObjectHandle list = ValueAt(DictionaryOf(page), "/Annots");
  if (list.isArray()) {
    for (QPDFObjectHandle item : list.aitems()) {
      // Entries that are no dictionaries are passed over, so annotation numbers can differ from
      // positions in /Annots: with a dictionary, a null and a dictionary, number 1 is the third
      // entry.
      if (item.isDictionary()) page->annotations.push_back(item);
    }
  }
  page->annotationsAt = now;
  return page->annotations;
}

QPDFObjectHandle AnnotDictionary(PDAnnot annot) { return ObjectOf(annot, CosType::kDict); }

// A key of the dictionary that it does not hold yet.
std::string FreshKey(QPDFObjectHandle dictionary, int& counter) {
  std::string key;
  do {
    // The caller keeps the counter between calls, so numbers already tried are not tried again.
    // Where /TzAnnot1 is taken, the first call gives /TzAnnot2 and the next starts at 3.
    key = "/TzAnnot" + std::to_string(++counter);
  } while (dictionary.hasKey(key));
  return key;
}

}  // namespace

uint64_t AnnotationListsRead() { return s_annotationListsRead; }

int32_t HostDocument_PageGetNumAnnots(PDPage page) {
  return static_cast<int32_t>(AnnotationsOf(page).size());
}

PDAnnot HostDocument_PageGetAnnot(PDPage page, int32_t number) {
  const std::vector<QPDFObjectHandle>& annotations = AnnotationsOf(page);
  if (number < 0 || number >= std::ssize(annotations)) {
    Raise(kErrorBadParameter, "The page has no annotation of that number.");
  }
  return HandleOf(CosDocOf(page->doc), annotations[number]);
}

PDAnnot HostDocument_AnnotFromObject(CosObj object) { return object; }

CosObj HostDocument_AnnotGetObject(PDAnnot annot) { return annot; }

bool HostDocument_AnnotIsValid(PDAnnot annot) {
  return ValueAt(ObjectOf(annot), "/Subtype").isName();
}

bool HostDocument_AnnotsEqual(PDAnnot a, PDAnnot b) { return HostObjects_Equal(a, b); }

QSAtom HostDocument_AnnotGetSubtype(PDAnnot annot) {
  QPDFObjectHandle subtype = ValueAt(AnnotDictionary(annot), "/Subtype");
  return subtype.isName() ? AtomOf(subtype.getName().substr(1)) : kNullAtom;
}

int32_t HostDocument_AnnotGetFlags(PDAnnot annot) {
  QPDFObjectHandle flags = ValueAt(AnnotDictionary(annot), "/F");
  return flags.isInteger() ? static_cast<int32_t>(flags.getIntValue()) : 0;
}

QSFixedRect HostDocument_AnnotGetRect(PDAnnot annot) {
  const auto box = BoxOf(ValueAt(AnnotDictionary(annot), "/Rect"));
  if (!box) Raise(kErrorBadParameter, "The annotation has no rectangle.");
  return FixedRectOf(*box);
}

void HostDocument_AnnotSetRect(PDAnnot annot, QSFixedRect rect) {
  const Box box = BoxOf(rect);
  AnnotDictionary(annot).replaceKey("/Rect", ArrayOf(box));
  // Moves the change count on, which makes the kept annotation lists stale. An annotation without
  // a document has no count to move.
  if (const CosDoc document = DocumentOf(annot)) OpenCosDoc(document).NoteChange();
}

CosObj HostDocument_FlattenAnnotations(CosDoc destination, PDPage page, const PDAnnot* annots,
                                       int32_t count, CosObj resources) {
  Require(count >= 0 && (count == 0 || annots), "The annotations are missing.");
  _t_CosDoc& target = OpenCosDoc(destination);
  QPDFObjectHandle resourceDictionary = ObjectOf(resources, CosType::kDict);
  // The copied appearances become objects of the destination, so the dictionary that refers to
  // them must belong to it too.
  Require(DocumentOf(resources) == destination, "The resources belong to another document.");
  const int rotation = RotationOf(page);

  QPDFObjectHandle forms = resourceDictionary.getKey("/XObject");
  std::string content;
  int counter = 0;
  for (int32_t i = 0; i < count; ++i) {
    QPDFAnnotationObjectHelper annotation(AnnotDictionary(annots[i]));
    QPDFObjectHandle appearance = annotation.getAppearanceStream("/N");
    if (!appearance.isStream()) continue;
    // Made only when an annotation with a normal appearance stream turns up, and then shared by
    // those that follow.
    if (!forms.isDictionary()) {
      forms = QPDFObjectHandle::newDictionary();
      resourceDictionary.replaceKey("/XObject", forms);
    }
    const std::string key = FreshKey(forms, counter);
    // No flag is required, but an annotation that is invisible, hidden or not for viewing gives an
    // empty string. The page's rotation is passed for annotations that must not turn with the
    // page.
    const std::string drawing = annotation.getPageContentForAppearance(
        key, rotation, 0, an_invisible | an_hidden | an_no_view);
    // Leaving before the copy keeps undrawn appearances out of the destination. The key's number
    // stays used: if the first annotation is hidden, the second is named /TzAnnot2.
    if (drawing.empty()) continue;
    QPDFObjectHandle copy = DeepCopy(appearance, target.pdf());
    forms.replaceKey(key, copy.isIndirect() ? copy : target.pdf().makeIndirectObject(copy));
    // Drawn in the order given, so a later annotation covers an earlier one where they overlap.
    content += drawing;
  }
  // With nothing to draw, the caller gets an empty handle rather than an empty stream.
  if (content.empty()) return {};
  target.NoteChange();
  // The stream is not attached to a page here; it draws only where the given resources are in
  // force, since its names are looked up there.
  return HandleOf(target, QPDFObjectHandle::newStream(&target.pdf(), content));
}

}  // namespace host
