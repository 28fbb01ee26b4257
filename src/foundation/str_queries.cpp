// Reads, searches, splits, hashes and compares string records.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "foundation/array.h"
#include "foundation/c_strings.h"
#include "foundation/str_class.h"
#include "foundation/str_storage.h"

using namespace str_storage;
using enum TZEncoding;

namespace {

constexpr uint32_t kHashSeed = 725005;

// Bob Jenkins' lookup2 hash.
uint32_t Lookup2(std::string_view bytes, uint32_t seed) {
  constexpr uint32_t kGoldenRatio = 0x9E3779B9;
  constexpr int kShifts[3][3] = {{13, 8, 13}, {12, 16, 5}, {3, 10, 15}};
  uint32_t a = kGoldenRatio, b = kGoldenRatio, c = seed;
  const auto length = static_cast<uint32_t>(bytes.size());

  for (bool last = false; !last;) {
    std::array<uint32_t, 3> block{};
    // Only a block with fewer than 12 bytes ends the loop, so 24 bytes take two full rounds and a
    // third one of zeros, which still mixes in the length.
    last = bytes.size() < sizeof block;
    // What the copy does not fill stays zero. The bytes enter the words in the machine's own
    // order.
    bytes.remove_prefix(bytes.copy(reinterpret_cast<char*>(block.data()), sizeof block));
    a += block[0];
    b += block[1];
    // The last block has at most 11 bytes, so its third word has at most three. Shifted up by one
    // byte, they leave the lowest byte of `c` to the length.
    c += last ? length + (block[2] << 8) : block[2];
    for (const auto& shift : kShifts) {
      // Each line uses the values just changed by the lines before it, so their order is part of
      // the hash. The subtractions wrap around by design.
      a = (a - b - c) ^ (c >> shift[0]);
      b = (b - c - a) ^ (a << shift[1]);
      c = (c - a - b) ^ (b >> shift[2]);
    }
  }
  return c;
}

int CompareWith(int (*compare)(const char*, const char*), TZConstStr a, TZConstStr b) {
  if (a->encoding == b->encoding) return compare(a->buffer, b->buffer);
  // Different encodings can only be compared as units, so both become marked text. The temporaries
  // last until the comparison has returned.
  return compare(MarkedText(TZStrUnits(a)).Terminated(), MarkedText(TZStrUnits(b)).Terminated());
}

// The bytes before the first character that is one of the separators, or all of them.
size_t SizeBeforeSeparator(std::string_view body, TZConstStr separators) {
  const size_t width = Width(separators->encoding);
  size_t size = 0;
  // Looks up each character of the body among the separators, moving a whole unit at a time, so
  // that halves of two units never pass for a separator.
  while (size < body.size() &&
         FindAligned(Body(separators), body.substr(size, width), 0, width) == body.npos) {
    size += width;
  }
  return size;
}

Array* NewArrayOf(const std::vector<std::string_view>& bodies, TZEncoding encoding) {
  Owned<Array*, ArrayDelete> array(ArrayNew());
  std::vector<CTZStr> pieces;
  for (const std::string_view body : bodies) {
    // `piece` is the record's own address, so it stays valid when the vector grows and moves its
    // owners.
    const TZStr piece = pieces.emplace_back(nullptr, encoding).get();
    SetBody(piece, body, encoding);
    ArrayAddItem(array.get(), piece);
  }
  // The owners give up their records only after every one is in the array. If adding fails before
  // that, they still free them.
  for (CTZStr& piece : pieces) piece.release();
  return array.release();
}

}  // namespace

int32_t TZStrGetCharLen(TZConstStr str) {
  // Only kUnicode is counted in units here; any other encoding, kWide included, gives its length
  // in bytes.
  return str->encoding == kUnicode ? CharCount(str) : str->length;
}

bool TZStrIsNull(TZConstStr str) { return TZStrGetCharLen(str) == 0; }

char16_t TZStrCharAt(TZConstStr str, int32_t index) {
  if (index < 0 || index >= CharCount(str)) return 0;
  const auto* body = reinterpret_cast<const unsigned char*>(Body(str).data());
  // The bytes are read as unsigned, or one from 80 up would spread its sign into the high half. 20
  // AC gives U+20AC.
  if (Width(str->encoding) == 2) return body[2 * index] << 8 | body[2 * index + 1];
  if (body[index] < 0x80) return body[index];

  // A borrowed record of one byte, which owns nothing. It needs no terminator, because TZStrUnits
  // goes by the length.
  const _TZStrRec character{.encoding = kPdfDoc, .buffer = str->buffer + index, .length = 1};
  return TZStrUnits(&character).front();
}

int32_t TZStrIndexOf(TZConstStr str, char16_t character, bool forward) {
  // For an empty text the backward search starts at -1, so the loop does not run and the answer is
  // -1.
  return TZStrIndexOfStartAt(str, character, forward ? 0 : CharCount(str) - 1, forward);
}

int32_t TZStrIndexOfStartAt(TZConstStr str, char16_t character, int32_t start, bool forward) {
  const int32_t count = CharCount(str);
  for (int32_t index = start; index >= 0 && index < count; index += forward ? 1 : -1) {
    if (TZStrCharAt(str, index) == character) return index;
  }
  return -1;
}

int32_t TZStrFindStr(TZConstStr str, TZStr sought, int32_t start) {
  if (!sought || start < 0) return -1;
  // The caller's `sought` stays converted, whether it is found or not.
  const std::string_view part = Body(TZStrSetEncoding(sought, str->encoding));
  const size_t width = Width(str->encoding);
  const size_t at = FindAligned(Body(str), part, start * width, width);
  // Offsets go in and out in characters: a match at byte 6 of a 16-bit body is index 3. An empty
  // `sought` counts as absent.
  return part.empty() || at == part.npos ? -1 : static_cast<int32_t>(at / width);
}

TZStr TZStrrStr(TZConstStr str, TZConstStr sought) {
  if (str->encoding == kUnicode || str->encoding != sought->encoding) return nullptr;
  const size_t at = TZStrView(str).rfind(TZStrView(sought));
  if (at == std::string_view::npos) return nullptr;
  return CTZStr::FromBytes(TZStrView(str).substr(at), str->encoding).release();
}

int32_t TZStrSnarf(TZConstStr str, TZStr opening, TZStr closing, int32_t start, TZStr out) {
  const int32_t open =
      opening ? TZStrFindStr(str, opening, start) : std::min(start, CharCount(str));
  if (open < 0) return -1;
  int32_t close = TZStrFindStr(str, closing, open + 1);
  if (close < 0) close = CharCount(str) - 1;
  // If the opening marker is the last character, as in "a(", close equals open and the difference
  // is -1. Unclamped, that would turn into kRestOfText.
  TZStrSubstr(out, str, open + 1, std::max(close - open - 1, 0));
  return close + 1;
}

Array* TZStrSplit(TZConstStr str, TZStr separators) { return TZStrSplitNum(str, separators, 0); }

Array* TZStrSplitNum(TZConstStr str, TZStr separators, int32_t count) {
  const size_t skipped = Body(TZStrSetEncoding(separators, str->encoding)).size();
  const size_t wanted = std::max(count, 0);
  std::vector<std::string_view> pieces;
  for (std::string_view rest = Body(str); !rest.empty();) {
    // With a count of 0 this is never true, so the splitting goes on to the end. With 2, "a,b,c"
    // at "," gives "a" and "b,c".
    const bool last = pieces.size() + 1 == wanted;
    const size_t size = last ? rest.size() : SizeBeforeSeparator(rest, separators);
    pieces.push_back(rest.substr(0, size));
    rest.remove_prefix(std::min(size + skipped, rest.size()));
  }
  // The added views are empty and become empty records: "a" with a count of 3 gives "a" and two
  // empty pieces.
  if (pieces.size() < wanted) pieces.resize(wanted);
  return NewArrayOf(pieces, str->encoding);
}

Array* TZStrSplitKeep(TZConstStr str, TZStr separators) {
  TZStrSetEncoding(separators, str->encoding);
  std::vector<std::string_view> pieces;
  for (std::string_view rest = Body(str); !rest.empty(); rest.remove_prefix(pieces.back().size())) {
    // The extra width takes in the separator, and substr clips it when the text ends without one:
    // "a,b" gives "a," and "b". Every piece is thus at least one character long, and the loop
    // moves on.
    pieces.push_back(rest.substr(0, SizeBeforeSeparator(rest, separators) + Width(str->encoding)));
  }
  return NewArrayOf(pieces, str->encoding);
}

uint32_t TZStrHash(TZConstStr str) {
  if (str->hash == 0) str->hash = Lookup2(TZStrView(str), kHashSeed);
  // 0 marks a hash not yet computed, so a result of 0 is replaced by the seed. Code that changes
  // the bytes must set the field back to 0.
  if (str->hash == 0) str->hash = kHashSeed;
  return str->hash;
}

int TZStrCmp(TZConstStr a, TZConstStr b) { return CompareWith(miStrcmp, a, b); }

int TZStrICmp(TZConstStr a, TZConstStr b) { return CompareWith(miStricmp, a, b); }

int TZStrCmpStrict(TZConstStr a, TZConstStr b) {
  if (a->encoding == b->encoding) return TZStrCmp(a, b);
  const auto rank = [](TZConstStr str) {
    // The flag is compared first, which puts kUnicode (2) behind even kShiftJis (4). The encodings
    // differ at this point, so two ranks are never equal.
    return std::pair(str->encoding == kUnicode, str->encoding);
  };
  return rank(a) < rank(b) ? -1 : 1;
}
