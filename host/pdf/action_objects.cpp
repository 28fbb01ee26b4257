// Actions as objects of a document.
#include "core/atom.h"
#include "pdf/document.h"
#include "pdf/objects.h"
#include "pdf/walk.h"
#include "tezra/host/document.h"

namespace host {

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
  return subtype.isName() ? AtomOf(subtype.getName().substr(1)) : kNullAtom;
}

bool HostDocument_ActionEqual(PDAction a, PDAction b) { return HostObjects_Equal(a, b); }

}  // namespace host
