// MD5 message digests (RFC 1321), of bytes and of host streams.
#pragma once

#include <cstdint>

#include "tezra/host/utility.h"

inline constexpr size_t kMD5DigestSize = 16;

struct MD5Context {
  uint32_t state[4];
  uint32_t count[2];  // The message's bits modulo 2^64, low word first.
  uint8_t buffer[64];
};

void MD5Init_common(MD5Context* context);
void MD5Update_common(MD5Context* context, const uint8_t* bytes, uint32_t count);
// Writes the digest and clears the context.
void MD5Final_common(uint8_t digest[kMD5DigestSize], MD5Context* context);

// A zeroed digest in host memory, or null when there is none.
uint8_t* MD5DigestNew_common();
void MD5DigestDelete_common(uint8_t* digest);
bool MD5DigestEqual_common(const uint8_t* a, const uint8_t* b);
bool MD5DigestIsNull_common(const uint8_t* digest);

// Digests what is left to read of the stream; answers the number of bytes read.
size_t MD5DigestCalcFromQSStm_common(QSStm stream, uint8_t digest[kMD5DigestSize]);
// A write stream that feeds an initialised context. The caller closes it, then finishes the
// context.
QSStm MD5CreateQSStm_common(MD5Context* context);
