// The string record's buffer: making, setting and destroying records.
#include "foundation/str.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/c_strings.h"
#include "foundation/host_error.h"
#include "foundation/local_strings.h"
#include "foundation/str_class.h"
#include "foundation/str_storage.h"

using namespace str_storage;
using enum TZEncoding;

namespace {

constexpr size_t kCapacityStep = 32;
constexpr size_t kLargestKeptCapacity = 128;
constexpr size_t kMaxCapacity = INT32_MAX;
constexpr size_t kLocalStringBufferSize = 1026;
constexpr size_t kPrintfBufferSize = 4097;

// Rounding and doubling keep appends amortised; only a large buffer is worth shrinking.
size_t CapacityFor(size_t needed, size_t capacity) {
  const size_t target = needed / kCapacityStep * kCapacityStep + kCapacityStep;
  if (target > kMaxCapacity) RaiseHostError(kErrorOutOfMemory);
  if (capacity == 0 || (capacity > kLargestKeptCapacity && target <= capacity / 2)) return target;
  while (capacity < target) capacity *= 2;
  return std::min(capacity, kMaxCapacity);
}

// Leaves the record as it was when it raises.
void Reserve(TZStr str, size_t needed) {
  const size_t capacity =
      CapacityFor(std::max(needed, str->length + kTerminatorSize), str->capacity);
  if (std::cmp_equal(capacity, str->capacity)) return;
  str->buffer = static_cast<char*>(QSSureRealloc(str->buffer, capacity));
  str->capacity = static_cast<int32_t>(capacity);
}

// Every change of the text ends here.
void Terminate(TZStr str, size_t length) {
  std::memset(str->buffer + length, 0, kTerminatorSize);
  str->length = static_cast<int32_t>(length);
  str->hash = 0;
  Reserve(str, 0);
}

void ReplaceBytes(TZStr str, size_t offset, size_t size, std::string_view bytes) {
  const std::less<const char*> before;
  if (!before(bytes.data(), str->buffer) && before(bytes.data(), str->buffer + str->capacity)) {
    return ReplaceBytes(str, offset, size, std::string(bytes));
  }
  const size_t tail = str->length - offset - size;
  const size_t length = offset + bytes.size() + tail;
  Reserve(str, length + kTerminatorSize);
  std::memmove(str->buffer + offset + bytes.size(), str->buffer + offset + size, tail);
  std::ranges::copy(bytes, str->buffer + offset);
  Terminate(str, length);
}

// A new record that `fill` has set, or none if that raises.
template <class Fill>
TZStr NewRecord(Fill fill) {
  CTZStr str(static_cast<TZStr>(QSSureCalloc(1, sizeof(_TZStrRec))));
  fill(str.get());
  return str.release();
}

bool IsLetterPair(char16_t unit) {
  const auto isLetter = [](char byte) { return AsciiLower(byte) != AsciiUpper(byte); };
  return isLetter(static_cast<char>(unit >> 8)) && isLetter(static_cast<char>(unit));
}

}  // namespace

namespace str_storage {

std::string_view Body(TZConstStr str) {
  std::string_view bytes = TZStrView(str);
  bytes.remove_prefix(std::min(bytes.size(), Prefix(str->encoding).size()));
  bytes.remove_suffix(bytes.size() % Width(str->encoding));
  return bytes;
}

size_t CheckedSize(int32_t size) {
  if (size < 0) RaiseHostError(kErrorBadParameter);
  return size;
}

void SetAll(TZStr str, std::string_view bytes, TZEncoding encoding) {
  ReplaceBytes(str, 0, str->length, bytes);
  str->encoding = encoding;
}

void SetBody(TZStr str, std::string_view body, TZEncoding encoding) {
  SetAll(str, std::string(Prefix(encoding)).append(body), encoding);
}

void SetText(TZStr str, std::string_view bytes, TZEncoding encoding) {
  if (encoding == kDetect || encoding == kUnicode) encoding = IsMarked(bytes) ? kUnicode : kPdfDoc;
  if (encoding == kUnicode) bytes.remove_suffix(bytes.size() % 2);
  SetAll(str, bytes.empty() ? Prefix(encoding) : bytes, encoding);
  TZStrCollapseCountryAndLanguageEscapes(str);
}

void Splice(TZStr str, int32_t index, int32_t count, std::string_view body) {
  const size_t prefix = Prefix(str->encoding).size();
  // Relabelling or resizing can leave a 16-bit record too short for its mark.
  if (std::cmp_less(str->length, prefix)) return SetBody(str, body, str->encoding);
  const size_t width = Width(str->encoding);
  ReplaceBytes(str, prefix + index * width, count * width, body);
}

}  // namespace str_storage

TZStr TZStrNewImpl(const char* bytes, TZEncoding encoding) {
  if (!bytes && encoding == kDetect) encoding = kPdfDoc;
  return NewRecord([&](TZStr str) { TZStrSetBytes(str, bytes, encoding); });
}

TZStr TZStrNewSizeImpl(int32_t size, TZEncoding encoding) {
  return NewRecord([&](TZStr str) {
    str->encoding = encoding;
    TZStrSetSize(str, size, true);
    if (encoding == kUnicode) ReplaceBytes(str, 0, std::min(size, 2), kUnicodeMark);
  });
}

TZStr TZStrNewFromIntImpl(int32_t value) {
  return NewRecord([&](TZStr str) { TZStrSetBytesFromInt(str, value); });
}

TZStr TZStrNewFromIDImpl(StrIDS id) {
  return NewRecord([&](TZStr str) { TZStrSetBytesFromID(str, id); });
}

TZStr TZStrNewFromQSUns16(const char16_t* units) {
  return NewRecord([&](TZStr str) { TZStrSetHostEndianUCSBytesWithSize(str, units, 0); });
}

TZStr TZStrNewFromQSUns16WithLen(const char16_t* units, int32_t size) {
  return NewRecord(
      [&](TZStr str) { TZStrSetHostEndianUCSBytesWithSize(str, size ? units : nullptr, size); });
}

TZStr TZStrNewFromTZStr(std::initializer_list<TZConstStr> parts) {
  CTZStr joined;
  for (const TZConstStr part : parts) {
    if (!part || TZStrIsNull(part)) continue;
    if (joined) {
      TZStrCatTZStr(joined.get(), {part});
    } else {
      joined = part;
    }
  }
  return joined.release();
}

TZStr TZStrCopyImpl(TZConstStr source) {
  return NewRecord([&](TZStr str) { TZStrAssign(str, source); });
}

TZStr TZStrCopySetEncodingImpl(TZConstStr source, TZEncoding encoding) {
  if (!source) return nullptr;
  return NewRecord([&](TZStr str) {
    TZStrAssign(str, source);
    TZStrSetEncoding(str, encoding);
  });
}

void TZStrDelete(TZStr str) {
  if (!str) return;
  QSIfNotNullFree(str->buffer);
  HostUtility_Free(str);
}

void TZStrDeleteSecure(TZStr str) {
  if (!str) return;
  if (str->buffer) explicit_bzero(str->buffer, str->capacity);
  QSIfNotNullFree(str->buffer);
  explicit_bzero(str, sizeof *str);
  HostUtility_Free(str);
}

void TZStrDestroy(TZStr* str) {
  if (str) TZStrDeleteSecure(std::exchange(*str, nullptr));
}

void TZStrSetBytes(TZStr str, const char* bytes, TZEncoding encoding) {
  if (!bytes) return SetBody(str, {}, encoding == kDetect ? kUnicode : encoding);
  SetText(str, TerminatedBytes(bytes), encoding);
}

void TZStrSetBytesWithSize(TZStr str, const char* bytes, TZEncoding encoding, int32_t size) {
  if (!bytes) return TZStrSetBytes(str, nullptr, encoding);
  SetText(str, {bytes, CheckedSize(size)}, encoding);
}

void TZStrSetUCSBytesWithSize(TZStr str, const char* units, int32_t size) {
  std::string bytes(kUnicodeMark);
  if (units) bytes.append(units, size == 0 ? miUCSStrlen(units) : CheckedSize(size));
  SetText(str, bytes, kUnicode);
}

void TZStrSetHostEndianUCSBytesWithSize(TZStr str, const char16_t* units, int32_t size) {
  std::u16string_view text;
  if (units) text = {units, (size == 0 ? miUCSStrlen(units) : CheckedSize(size)) / 2};
  SetText(str, MarkedText(text).Bytes(), kUnicode);
}

void TZStrSetSize(TZStr str, int32_t size, bool clear) {
  Reserve(str, CheckedSize(size) + kTerminatorSize);
  const int32_t kept = clear ? 0 : std::min(size, str->length);
  std::memset(str->buffer + kept, 0, size - kept);
  Terminate(str, size);
}

void TZStrSetBytesFromInt(TZStr str, int32_t value) {
  SetAll(str, std::to_string(value), kLanguage);
}

void TZStrSetBytesFromID(TZStr str, StrIDS id) {
  char text[kLocalStringBufferSize];
  TZStrSetBytes(str, mdGetString(id, text, sizeof text), kLanguage);
}

void TZStrPrintf(TZStr str, const char* format, ...) {
  char text[kPrintfBufferSize];
  va_list arguments;
  va_start(arguments, format);
  miVsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);

  const TZEncoding encoding = str->encoding;
  SetText(str, text, encoding);
  TZStrSetEncoding(str, encoding);
}

void TZStrAssign(TZStr target, TZConstStr source) {
  if (target == source) return;
  SetAll(target, TZStrView(source), source->encoding);
  target->hash = source->hash;
  target->language = source->language;
  target->country = source->country;
}

void TZStrThisIsTheEncoding(TZStr str, TZEncoding encoding) {
  str->encoding = encoding;
  str->hash = 0;
}

void TZStrCheckImpl(TZStr str, int32_t needed) { Reserve(str, CheckedSize(needed)); }

void TZStrCollapseCountryAndLanguageEscapes(TZStr str) {
  constexpr char16_t kEscape = 0x1B;
  if (str->encoding != kUnicode || TZStrCharAt(str, 0) != kEscape) return;

  int32_t end = 1;
  const auto takeCode = [&] {
    return IsLetterPair(TZStrCharAt(str, end)) ? TZStrCharAt(str, end++) : u'\0';
  };
  str->language = takeCode();
  str->country = takeCode();
  if (str->language != 0 && TZStrCharAt(str, end) == kEscape) ++end;
  Splice(str, 0, end, {});
}

void TZStrCat(TZStr str, const char* bytes) {
  const std::string_view tail = TerminatedBytes(bytes);
  ReplaceBytes(str, str->length, 0, tail.substr(IsMarked(tail) ? kUnicodeMark.size() : 0));
}
