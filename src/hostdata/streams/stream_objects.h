// Stream objects: host byte streams that scripts read and write as hexadecimal text, and script
// objects with `read` and `write` methods that serve the host as streams.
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
