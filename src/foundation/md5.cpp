// MD5 message digests.
#include "foundation/md5.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "foundation/memory.h"

namespace {

// Computes MD5 digests of data that arrives in pieces of any size. A context is initialised,
// updated as often as needed and finalised, which also wipes it, so it must be initialised again
// before reuse. It carries the four state words, the message length in bits and the bytes that do
// not yet fill a block of 64; full blocks go through Transform. Data can also come from a stream
// that is read to its end, or through a write stream that feeds a context.
constexpr uint32_t kInitialState[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

// The additive constants, floor(abs(sin(i + 1)) * 2^32).
constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// The shifts of each round's four steps.
constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

uint32_t LittleEndianWord(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
         uint32_t{bytes[3]} << 24;
}

void PutLittleEndian(uint8_t* out, const uint32_t* words, size_t count) {
  for (size_t index = 0; index < count; ++index) {
    for (int byte = 0; byte < 4; ++byte) out[4 * index + byte] = uint8_t(words[index] >> 8 * byte);
  }
}

void Transform(uint32_t state[4], const uint8_t block[64]) {
  uint32_t x[16];
  for (int index = 0; index < 16; ++index) x[index] = LittleEndianWord(block + 4 * index);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int step = 0; step < 64; ++step) {
    const int round = step / 16;
    uint32_t f = 0;
    int word = 0;
    switch (round) {
      case 0:
        f = (b & c) | (~b & d);
        word = step;
        break;
      case 1:
        f = (b & d) | (c & ~d);
        // Each round uses all 16 words once, in an order of its own: steps 16, 17 and 18 take
        // words 1, 6 and 11.
        word = (5 * step + 1) % 16;
        break;
      case 2:
        f = b ^ c ^ d;
        word = (3 * step + 5) % 16;
        break;
      default:
        f = c ^ (b | ~d);
        word = (7 * step) % 16;
        break;
    }
    const uint32_t rotated = std::rotl(a + f + x[word] + kSines[step], kShifts[round][step % 4]);
    // The values move on by one place. The old b must reach c before the rotated sum is added to
    // it, so this order has to stay.
    a = d;
    d = c;
    c = b;
    b += rotated;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

size_t WriteToContext(const char* bytes, size_t size, void* context) {
  MD5Update_common(static_cast<MD5Context*>(context), reinterpret_cast<const uint8_t*>(bytes),
                   static_cast<uint32_t>(size));
  return size;
}

}  // namespace

void MD5Init_common(MD5Context* context) {
  std::copy(std::begin(kInitialState), std::end(kInitialState), context->state);
  context->count[0] = context->count[1] = 0;
}

void MD5Update_common(MD5Context* context, const uint8_t* bytes, uint32_t count) {
  // The bytes waiting in the buffer follow from the bit count: after 70 bytes it is 560, and 70 &
  // 63 leaves 6.
  size_t held = (context->count[0] >> 3) & 0x3F;
  const uint32_t bits = count << 3;
  context->count[0] += bits;
  // A sum below its addend has wrapped, which carries one into the high word. The shift by 3
  // dropped the top three bits of the byte count, and the next line adds those.
  if (context->count[0] < bits) ++context->count[1];
  context->count[1] += count >> 29;

  size_t used = 0;
  if (held + count >= 64) {
    // With 6 bytes held and 130 new ones, 58 complete the buffer, one block is taken straight from
    // the input up to 122, and the last 8 go to the start of the buffer.
    used = 64 - held;
    std::memcpy(context->buffer + held, bytes, used);
    Transform(context->state, context->buffer);
    for (; used + 64 <= count; used += 64) Transform(context->state, bytes + used);
    held = 0;
  }
  if (count > used) std::memcpy(context->buffer + held, bytes + used, count - used);
}

void MD5Final_common(uint8_t digest[kMD5DigestSize], MD5Context* context) {
  uint8_t length[8];
  // Taken before the padding, which passes through the update as well and raises the count.
  PutLittleEndian(length, context->count, 2);
  static constexpr uint8_t kPadding[64] = {0x80};
  const size_t held = (context->count[0] >> 3) & 0x3F;
  // Pads to 56 bytes modulo 64, so that the eight length bytes end a block. With 3 held it adds
  // 53, with 60 held 60, and with 56 held 64, the whole of kPadding; at least one byte is added.
  MD5Update_common(context, kPadding, static_cast<uint32_t>(held < 56 ? 56 - held : 120 - held));
  MD5Update_common(context, length, 8);
  PutLittleEndian(digest, context->state, 4);
  std::memset(context, 0, sizeof *context);
}

uint8_t* MD5DigestNew_common() { return static_cast<uint8_t*>(QScalloc(1, kMD5DigestSize)); }

void MD5DigestDelete_common(uint8_t* digest) { HostUtility_Free(digest); }

bool MD5DigestEqual_common(const uint8_t* a, const uint8_t* b) {
  return std::memcmp(a, b, kMD5DigestSize) == 0;
}

bool MD5DigestIsNull_common(const uint8_t* digest) {
  return std::all_of(digest, digest + kMD5DigestSize, [](uint8_t byte) { return byte == 0; });
}

size_t MD5DigestCalcFromQSStm_common(QSStm stream, uint8_t digest[kMD5DigestSize]) {
  MD5Context context;
  MD5Init_common(&context);
  char buffer[1024];
  size_t total = 0;
  while (const size_t read = HostUtility_ReadStream(buffer, 1, sizeof buffer, stream)) {
    total += read;
    MD5Update_common(&context, reinterpret_cast<const uint8_t*>(buffer),
                     static_cast<uint32_t>(read));
  }
  MD5Final_common(digest, &context);
  return total;
}

// Writes go to the caller's own context, which must be initialised before the first one and
// outlive the stream. The caller takes the digest with MD5Final_common.
QSStm MD5CreateQSStm_common(MD5Context* context) {
  return HostUtility_NewProcWriteStream(WriteToContext, nullptr, context);
}
