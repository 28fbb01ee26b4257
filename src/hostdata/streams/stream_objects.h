// Stream objects: host byte streams that scripts read and write as hexadecimal text, and script
// objects with `read` and `write` methods that serve the host as streams.
//
// A one-object file, "%CSO-1.0" followed by PDF syntax, carries a PDF object through a stream: its
// root dictionary holds the object under the key "-".
#pragma once

#include "tezra/script.h"
#include "tezra/types.h"

// Private data of Stream objects.
inline constexpr char kStreamKey[] = "QSStm";
inline constexpr char kStreamFileKey[] = "QSFile";
inline constexpr char kStreamFileDeleteKey[] = "QSFileDELETE";

// With `closeOnDestroy`, the object owns the stream and closes it when it is collected.
TZObject QSStmToTZObject(TZContext context, QSBool temporary, QSStm stream, QSBool closeOnDestroy);

// The stream of a Stream object; for any other object a new stream that calls its `read` (or
// `write`) method, which `mustClose` tells the caller to close. `mustClose` may be null.
QSStm TZObjectToRdQSStm(TZObject object, QSBool* mustClose);
QSStm TZObjectToWrQSStm(TZObject object, QSBool* mustClose);
// Whether a stream got from the object is one that the caller must close.
bool TZObjectStreamShouldClose(TZObject object);
// For a stream that was closed elsewhere: the object neither uses nor closes it again.
void TZObjectQSStmGotClosed(TZObject object);

// A Stream object that reads an object file that carries a copy of the object.
TZObject CosObjToStreamTZObject(TZContext context, QSBool temporary, CosObj object);
// A Stream object to write an object file into, whose `getCosObj` gives the object carried.
TZObject WrStreamToCosObjTZObjectCreate(TZContext context, QSBool temporary);
// The object that the object file read from the script object carries, copied into the target.
CosObj StreamTZObjectToCosObj(TZObject object, CosDoc target);
