// Helpers for file names and text files: lines of a host file, a piece of a C stream between two
// markers, the 8.3 rule of DOS names, and slash-separated names split and put together again.
#pragma once

#include <cstdint>
#include <cstdio>

#include "foundation/str.h"
#include "tezra/host/utility.h"

// Reads the next line that is not empty from the position on. Answers the position after the
// byte that ended it (or the end of the file), or -1 when no line is left or the file fails.
int32_t QSFileGetLine(QSFile file, TZStr out, int32_t position);

// Copies what lies between the first start marker and the next end marker into `out` (at most
// size - 1 bytes, always terminated). White space does not break a partial match. 1 when a start
// marker was found, 0 at the end of the stream.
int miFfind(FILE* stream, const char* start, const char* end, char* out, uint16_t size);

bool miIsValidDOSChar(char character);
// Names of at most 8 characters and extensions of at most 3; the first may be a drive, as in C:/.
bool miIsValidDOSPath(const char* path);
bool miIsValidDOSDIPath(const char* path);

// Cuts the path in place at its last slash and at the last dot after it. Absent parts are null.
void miFNBreak(char* path, char** folder, char** name, char** extension);
// The path with each part that is given replaced. A missing part is left out, and so is the dot of
// a missing extension. The caller provides room for the result.
void miFNDerive(const char* path, const char* folder, const char* name, const char* extension,
                char* out);

// The device-independent text of a path, or empty.
void miQSPathNameToString(QSPathName path, QSFileSys fileSys, TZStr out);
