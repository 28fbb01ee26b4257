// The URL functions that the plug-in exports by name, for other plug-ins to find with dlsym.
#pragma once

#include <cstdint>

#include "tezra/types.h"

// What miCrackUrl finds. Each part points into the URL cracked, and is null when its length is 0.
struct miUrlPartsRec {
  int32_t kind;  // 1 http, 2 https, 3 ftp, 4 file, 5 no scheme (relative), 6 smb, 0 another scheme
  int32_t schemeLength;
  const char* scheme;  // Without its ":".
  int32_t userLength;
  const char* user;
  int32_t passwordLength;
  const char* password;
  int32_t hostLength;
  const char* host;
  int32_t port;  // When the URL names none, 80, 443 or 21 for the first three kinds, else 0.
  int32_t pathLength;
  const char* path;
  int32_t queryLength;
  const char* query;  // From its "?".
  int32_t fragmentLength;
  const char* fragment;  // From its "#".
};

// The codes that the functions answer or store in their `error`, which may be null.
enum : int32_t {
  kUrlSuccess = 0,
  kUrlNullArgument = -2,
  kUrlBufferTooSmall = -3,  // `size` then holds the size needed, terminator included.
  kUrlMalformed = -5,
  kUrlOutOfMemory = -7,
};

extern "C" {

TEZRA_EXPORT int32_t miCrackUrl(const char* url, miUrlPartsRec* parts);

// Resolves `relative` against `base` into the buffer of `size` bytes, and stores the length of the
// result there. True on success.
TEZRA_EXPORT QSBool miCombineUrl(const char* base, const char* relative, char* buffer,
                                 uint32_t* size, int32_t* error);

// Lowers the case of scheme and host, drops a default port and resolves "." and "..", as above.
TEZRA_EXPORT QSBool miCanonicalizeUrl(const char* url, char* buffer, uint32_t* size,
                                      int32_t* error);

// How two URLs relate in the parts that `flags` choose: 0x1 kind, 0x2 host, 0x4 port, 0x8 user,
// 0x10 password, 0x20 path, 0x80 query; 0x100, 0x200, 0x400 and 0x1000 ignore the case of user,
// password, path and query, and 0x2000 that of escapes. Answers 0 unrelated, 1 the same, 3 when b
// lies deeper in a's folder, 5 when a lies deeper in b's, 7 in the same folder, and 0x80000 when
// either cannot be cracked.
TEZRA_EXPORT int32_t miCompareUrl(const char* a, const char* b, uint32_t flags, int32_t* error);
}
