// Helpers for PDF dictionaries, and the matrices and rectangles that they hold as arrays of numbers
// ([a b c d h v] and [left bottom right top]). Host errors pass to the caller's frame unless a
// helper says otherwise.
#pragma once

#include "tezra/host/objects.h"

// The dictionary under the key; one is made and stored when the entry is missing or of another
// type.
CosObj PICosDictEnsureEx(CosObj dictionary, QSAtom key, bool indirect);

inline CosObj PICosDictEnsure(CosObj dictionary, QSAtom key) {
  return PICosDictEnsureEx(dictionary, key, kDirect);
}

// The same for an array.
CosObj PICosArrayEnsure(CosObj dictionary, QSAtom key, bool indirect = kDirect);

void PICosPutMatrix(CosDoc document, CosObj dictionary, QSAtom key, const QSFixedMatrix& matrix);
// The identity unless the entry is an array.
void PICosGetMatrix(CosObj dictionary, QSAtom key, QSFixedMatrix& matrix);

void PICosPutRect(CosDoc document, CosObj dictionary, QSAtom key, const QSFixedRect& rect);
// The sides as the array has them, not reordered. Anything but an array of four numbers, and any
// host error, gives the rectangle of zeros.
void PICosMakeRect(CosObj array, QSFixedRect& rect);
void PICosGetRect(CosObj dictionary, QSAtom key, QSFixedRect& rect);

// An integer beyond what 16.16 holds saturates. Raises 0x20010010 for anything but a number.
QSFixed CosNumberToFixed(CosObj number);
