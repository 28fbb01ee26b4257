// The one-object file, "%CSO-1.0" followed by PDF syntax, carries a PDF object through a stream:
// its root dictionary holds the object under the key "-".
#pragma once

#include "tezra/script.h"
#include "tezra/types.h"

// A Stream object that reads an object file that carries a copy of the object.
TZObject CosObjToStreamTZObject(TZContext context, QSBool temporary, CosObj object);
// A Stream object to write an object file into, whose `getCosObj` gives the object carried.
TZObject WrStreamToCosObjTZObjectCreate(TZContext context, QSBool temporary);
// The object that the object file read from the script object carries, copied into the target.
CosObj StreamTZObjectToCosObj(TZObject object, CosDoc target);
