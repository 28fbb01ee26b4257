// Resources: data that a module carries under a type and an id.
#pragma once

#include "tezra/types.h"

// A module's handle from dlopen.
using ResourceModule = void*;

// An entry of a module's directory, which only that module can read.
using Resource = const struct ResourceEntry*;

// UTF-8 lines of KEY="text".
inline constexpr char kStringDictionaryType[] = "STRD";
inline constexpr char kDialogLayoutType[] = "DLAY";
// The bytes of a PNG file.
inline constexpr char kPictureType[] = "PNGI";

// Answers whether to go on.
using ResourceEnumProc = bool (*)(ResourceModule module, const char* type, uint32_t id,
                                  void* clientData);

extern "C" {

// What a module with resources exports. Finding ignores case, and a null type or name matches any;
// enumerating heeds case.
TEZRA_EXPORT Resource _localFindResource(ResourceModule module, uint32_t id, const char* type,
                                         const char* name);
TEZRA_EXPORT const char* _localLoadResource(ResourceModule module, Resource resource);
TEZRA_EXPORT size_t _localSizeOfResource(ResourceModule module, Resource resource);
TEZRA_EXPORT void _enumResourcesInType(ResourceModule module, const char* type,
                                       ResourceEnumProc visit, void* clientData);

// The same for any module, provided by the host process. One without a directory has no resources.
TEZRA_EXPORT Resource VntFindResource(ResourceModule module, uint32_t id, const char* type,
                                      const char* name);
TEZRA_EXPORT const char* VntLoadResource(ResourceModule module, Resource resource);
TEZRA_EXPORT size_t VntSizeofResource(ResourceModule module, Resource resource);
}
