// Helpers for PDF dictionaries. Host errors pass to the caller's frame.
#pragma once

#include "tezra/host/objects.h"

// The dictionary under the key; one is made and stored when the entry is missing or of another
// type.
CosObj PICosDictEnsureEx(CosObj dictionary, QSAtom key, bool indirect);

inline CosObj PICosDictEnsure(CosObj dictionary, QSAtom key) {
  return PICosDictEnsureEx(dictionary, key, kDirect);
}

// The same for a direct array.
CosObj PICosArrayEnsure(CosObj dictionary, QSAtom key);
