// Inherited entries, page boxes, and copies of PDF objects between documents.
#pragma once

#include <functional>

#include "tezra/host/objects.h"

// The entry of the dictionary or of the nearest one up its "Parent" chain that has it, or the null
// object. Without one there, and when asked, the entry of the document's interactive form
// dictionary. Raises host error 4 for a chain that comes back to itself.
CosObj PICosObjInheritedValue(CosObj dictionary, QSAtom key, bool formDefaults);

// Removes the key from every dictionary in the "Kids" tree below the node, once each, also when the
// tree leads back into itself. The node keeps its own.
void QFRecursiveCosDictRemove(CosObj node, QSAtom key);

// The crop box, or else the media box, inherited, as the page has it; zeros for neither.
void QFCosGetCropBox(CosObj page, QSFixedRect& box);
// The inherited rotation as stored, not reduced; 0 unless it is an integer.
int32_t QFCosGetGetRotate(CosObj page);

// Sets the destination's entry to the source's (inherited, when asked), copied where it has to be:
// into another document, or a direct value that is not moved. An absent entry removes the
// destination's. Moving removes the source's entry once the destination has it. On a host error,
// neither dictionary changes.
void QFCosObjCopyEntry(CosObj source, QSAtom key, CosObj destination, bool move, bool inherited);

// Whether an indirect object of the destination may stand for itself in a copy.
using CopyKeepProc = std::function<bool(CosObj)>;

// A deep copy into the document that owes nothing to its source: each indirect object is copied
// once, so cycles and shared parts are kept, and streams keep their data as stored. With `share`,
// what is already the destination's is used as it is. The top object becomes indirect when asked;
// the rest keep their directness. Raises as the host does, for example for what lies too deep.
CosObj CopyCosObjDeep(CosDoc destination, CosObj object, bool share, bool makeIndirect,
                      const CopyKeepProc& keep = {});
// The same, but the null object after a host error.
CosObj PICosObjCopy(CosDoc destination, CosObj object, bool share, bool makeIndirect);
