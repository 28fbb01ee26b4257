// Images (".png") and bundles (".bundle") among the localised resources, found by file name.
#pragma once

#include "tezra/types.h"

// The bytes in a new host block; null when there is no such resource. `size` may be null.
char* mdGetDataFromName(const char* name, size_t* size);

// A new read stream over the bytes, or null.
QSStm mdGetIconDataFromName(const char* name);

// This platform has no numbered icons and no bitmaps.
// Contract only: nothing in Tezra calls it.
inline QSStm mdGetIconDataFromID(uint32_t) { return nullptr; }
// Contract only: nothing in Tezra calls it.
inline void* mdGetIconBundle(uint32_t) { return nullptr; }
// Contract only: nothing in Tezra calls it.
inline void mdReleaseIconBundle(void*) {}
// Contract only: nothing in Tezra calls it.
inline void* mdGetBitmap(uint32_t) { return nullptr; }
// Contract only: nothing in Tezra calls it.
inline size_t mdGetBitmapSize(void*) { return 0; }
// Contract only: nothing in Tezra calls it.
inline void mdReleaseBitmap(void*) {}
