// Actions as objects of a document.
#include "core/atom.h"
#include "pdf/document.h"
#include "pdf/objects.h"
#include "pdf/walk.h"
#include "tezra/host/document.h"
#include "tezra/host/objects.h"

namespace host {

// Makes, reads, compares and copies actions. An action handle is the handle of its dictionary
// object, so turning one into the other needs no work. A copied action sits in a separate
// document, which the clipboard data owns until it is destroyed.
PDAction HostDocument_ActionNew(PDDoc doc, QSAtom subtype) {
  _t_CosDoc& objects = CosDocOf(doc);
  const auto action =
      QPDFObjectHandle::newDictionary({{"/S", QPDFObjectHandle::newName(NameOf(subtype))}});
  return HandleOf(objects, objects.pdf().makeIndirectObject(action));
}

PDAction HostDocument_ActionFromObject(CosObj object) { return object; }

CosObj HostDocument_ActionGetObject(PDAction action) { return action; }

bool HostDocument_ActionIsValid(PDAction action) {
  return ValueAt(ObjectOf(action), "/S").isName();
}

QSAtom HostDocument_ActionGetSubtype(PDAction action) {
  QPDFObjectHandle subtype = ValueAt(ObjectOf(action), "/S");
  // The name comes with its slash, which is cut off: /GoTo gives the atom of GoTo. A missing /S,
  // or one that is no name, gives kNullAtom.
  return subtype.isName() ? AtomOf(subtype.getName().substr(1)) : kNullAtom;
}

bool HostDocument_ActionEqual(PDAction a, PDAction b) { return HostObjects_Equal(a, b); }

}  // namespace host

// Copied action data: a document of its own whose root holds the copy.
struct _t_PDActionClipboardData {
  CosDoc objects;
};

namespace host {

PDActionClipboardData HostDocument_ActionCopyToClipboardData(PDAction action) {
  const CosDoc objects = HostObjects_NewDocument();
  try {
    HostObjects_DictPut(HostObjects_GetRoot(objects), AtomOf("Action"),
                        HostObjects_CopyObject(action, objects));
  } catch (...) {
    // No clipboard data owns the new document yet, so a failed copy has to close it here before
    // the error goes on.
    HostObjects_CloseDocument(objects);
    throw;
  }
  return new _t_PDActionClipboardData{objects};
}

void HostDocument_DestroyActionClipboardData(PDActionClipboardData data) {
  if (!data) return;
  HostObjects_CloseDocument(data->objects);
  delete data;
}

}  // namespace host
