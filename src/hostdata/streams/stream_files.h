// The stream and the file that a Stream object may hold: the file is closed with the object, and
// removed when the object made it.
#pragma once

#include <cstddef>

#include "tezra/script.h"
#include "tezra/types.h"

// Streams are read and copied in chunks of this many bytes.
inline constexpr size_t kChunkSize = 4096;

QSStm StreamOf(TZObject object);
QSFile FileOf(TZObject object);

// The path and file system of a file, before it is closed.
struct FileName {
  QSFileSys fileSys;
  QSPathName path;
};

FileName NameOf(QSFile file);
void RemoveAndRelease(const FileName& name);

// Lets a Stream object own the file under its stream, and remove it when done.
TZObject StreamObjectOverFile(TZContext context, QSBool temporary, QSStm stream, QSFile file);
