// Host cabinets as tagged values and as script objects, and back.
//
// Tagged maps are stored under encoded keys made of letters, digits and underscore escapes, and
// vectors under "0", "1", ...; script objects keep their property names as keys. A cabinet whose
// keys run "0", "1", ... in order comes back as a vector or an Array.
#pragma once

#include "foundation/cabinet.h"
#include "hostdata/value/agg.h"
#include "tezra/script.h"

// A new cabinet that the caller owns, of the value converted in place to a map or a vector.
QSCabinet CAgg2QSCab(CAgg& value);
// The target becomes a map with text keys, or atom keys, or a vector.
void QSCab2CAgg(CAgg& target, QSCabinet cabinet);
void QSCabToCAggWithAtomMap(CAgg& target, QSCabinet cabinet);
// The colour as the vector of its space's name and components.
QSCabinet QSCabFromPDColorValue(const PDColorValueRec* color);

// "_sSs_" for the empty name; any character but an ASCII letter or digit becomes "_" and four
// lower-case hexadecimal digits. Decoding gives the name back in PDF text form.
CTZStr QSCabEncodeName(const CTZStr& name);
void QSCabDecodeName(const CTZStr& encoded, CTZStr& decoded);

// A new cabinet, owned by the caller, with an entry per enumerable property that is no method;
// null gives an empty one. An object that contains itself, or that nests too deeply, raises
// kErrorNestedTooDeeply.
QSCabinet TZObject2QSCab(TZObject object);
bool IsCabAnArray(QSCabinet cabinet);
// A temporary object of the class ("Object" for null), or an Array. Nested cabinets become objects
// of classes named by their keys.
TZObject QSCab2TZObject(TZContext context, QSCabinet cabinet, const char* className);
