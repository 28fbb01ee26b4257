// Encodes and decodes percent escapes.
#include "foundation/percent_encoding.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <optional>

#include "foundation/ascii.h"
#include "foundation/host_error.h"
#include "foundation/text.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/document.h"
#include "tezra/unicode.h"

namespace {

using enum _t_ConvertURLErrorCode;

bool IsEscaped(unsigned char byte, EscapeSet set) {
  const auto among = [byte](std::string_view bytes) { return bytes.find(byte) != bytes.npos; };
  if (set == EscapeSet::kMinimal) return among(" #%");
  if (byte <= ' ' || byte >= '}' || among("\"%<>[\\]^`{")) return true;
  if (set == EscapeSet::kRfc1738) return among("#$&/:;=?@|");
  return set == EscapeSet::kUrl && byte == '#';
}

// The byte that an escape at the start of the text stands for.
std::optional<unsigned char> EscapeAt(std::string_view text) {
  if (text.size() < 3 || text[0] != '%' || !IsHexDigit(text[1]) || !IsHexDigit(text[2])) return {};
  unsigned char byte = 0;
  std::from_chars(text.data() + 1, text.data() + 3, byte, 16);
  return byte;
}

// False when a strict decoding stopped at a malformed escape.
bool Decode(std::string_view url, bool keepAscii, bool strict, std::string& bytes) {
  while (!url.empty()) {
    const auto escaped = EscapeAt(url);
    if (strict && url.front() == '%' && !escaped) return false;
    const bool decode = escaped && (*escaped > 0x7F || !keepAscii);
    bytes += decode ? static_cast<char>(*escaped) : url.front();
    url.remove_prefix(decode ? 3 : 1);
  }
  return true;
}

// Nothing for a URL that stays undecoded. Surrogates that were encoded one by one are read, as
// stored URLs have them. A zero byte is refused, since it would cut the URL short.
std::optional<std::u16string> DecodeUtf8Url(std::string_view url, bool keepAscii) {
  std::string bytes;
  if (!Decode(url, keepAscii, /*strict=*/true, bytes)) return {};
  std::u16string units;
  for (std::string_view rest = bytes; !rest.empty();) {
    const char32_t character = TakeCharacter(rest).value_or(0);
    if (character == 0) return {};
    AppendCharacter(units, character);
  }
  const bool allAscii = units.size() == bytes.size();
  return allAscii ? std::nullopt : std::optional(units);
}

template <class Char>
ConvertURLErrorCode Deliver(const std::basic_string<Char>& result, Char* out, size_t* size) {
  const size_t capacity = out ? *size : 0;
  result.copy(out, capacity);
  *size = result.size();
  return result.size() > capacity ? kTooSmall : kSuccess;
}

bool IsOutOfMemory(QSErrorCode code) { return code == kErrorOutOfMemory || code == kErrorNoMemory; }

// Runs one of the host's two conversions; nothing when a character cannot be converted.
template <class Char, class Convert>
std::optional<std::basic_string<Char>> ConvertedByHost(Convert convert) {
  ConversionStatus status = ConversionStatus::kDone;
  std::basic_string<Char> result(convert(nullptr, 0, &status), 0);
  convert(result.data(), result.size(), &status);
  return status == ConversionStatus::kDone ? std::optional(result) : std::nullopt;
}

// The work's own code, or the one for the host error that ended it.
template <class Work>
ConvertURLErrorCode WithoutRaising(Work work) {
  ConvertURLErrorCode code = kInvalid;
  return IsOutOfMemory(CatchHostError([&] { code = work(); })) ? kOutOfMemory : code;
}

HostBlock<char> NewHostBlock(size_t size) {
  return HostBlock<char>(static_cast<char*>(QScalloc(size, 1)));
}

std::unique_ptr<char[]> NewOwnBlock(size_t size) {
  return std::unique_ptr<char[]>(new (std::nothrow) char[size]());
}

// Measures with `convert(nullptr, size)`, then converts into a zeroed block.
template <class Block, class Convert>
Block Converted(Block (*allocate)(size_t), size_t* length, Convert convert) {
  if (length) *length = 0;
  size_t size = 0;
  if (const auto code = convert(nullptr, &size); code != kSuccess && code != kTooSmall) return {};
  Block block = allocate(size + kTerminatorSize);
  if (!block || convert(block.get(), &size) != kSuccess) return {};
  if (length) *length = size;
  return block;
}

auto Encoding(std::string_view bytes, bool minimal) {
  return [=](char* out, size_t* size) { return PercentEncodeURL(bytes, out, size, minimal); };
}

auto Decoding(std::string_view url, bool keepAscii, bool strict) {
  return
      [=](char* out, size_t* size) { return PercentDecodeURL(url, out, size, keepAscii, strict); };
}

auto ToOSHost(std::string_view url, bool keepAscii) {
  return [=](char* out, size_t* size) { return ConvertURLToOSHost(url, out, size, keepAscii); };
}

auto FromOSHost(std::string_view bytes) {
  return [=](char* out, size_t* size) { return ConvertOSHostToURL(bytes, out, size); };
}

}  // namespace

std::string PercentEncoded(std::string_view bytes, EscapeSet set) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::string url;
  url.reserve(bytes.size());
  for (; !bytes.empty(); bytes.remove_prefix(1)) {
    const auto byte = static_cast<unsigned char>(bytes.front());
    if (IsEscaped(byte, set) && !EscapeAt(bytes)) {
      url += {'%', kDigits[byte >> 4], kDigits[byte & 0xF]};
    } else {
      url += bytes.front();
    }
  }
  return url;
}

std::u16string UrlToUnits(std::string_view url, bool keepAscii) {
  auto units = DecodeUtf8Url(url, keepAscii);
  return units ? std::move(*units) : FromLatin1(url);
}

std::string UnitsToUrl(std::u16string_view units) {
  return PercentEncoded(ToUtf8(units), EscapeSet::kUrlExceptHash);
}

ConvertURLErrorCode PercentEncodeRFC1738(std::string_view bytes, char* out, size_t* size) {
  return Deliver(PercentEncoded(bytes, EscapeSet::kRfc1738), out, size);
}

ConvertURLErrorCode PercentEncodeURL(std::string_view bytes, char* out, size_t* size,
                                     bool minimal) {
  return Deliver(PercentEncoded(bytes, minimal ? EscapeSet::kMinimal : EscapeSet::kUrl), out, size);
}

ConvertURLErrorCode PercentEncodeURLExceptHash(std::string_view bytes, char* out, size_t* size,
                                               bool minimal) {
  const EscapeSet set = minimal ? EscapeSet::kMinimal : EscapeSet::kUrlExceptHash;
  return Deliver(PercentEncoded(bytes, set), out, size);
}

ConvertURLErrorCode PercentDecodeURL(std::string_view url, char* out, size_t* size, bool keepAscii,
                                     bool strict) {
  std::string bytes;
  const bool wellFormed = Decode(url, keepAscii, strict, bytes);
  const ConvertURLErrorCode code = Deliver(bytes, out, size);
  return wellFormed ? code : kInvalid;
}

ConvertURLErrorCode ConvertUCSToUTF8(std::u16string_view units, char* out, size_t* size) {
  return Deliver(ToUtf8(units), out, size);
}

ConvertURLErrorCode ConvertUCSToUTF8(std::string_view latin1, char* out, size_t* size) {
  return ConvertUCSToUTF8(FromLatin1(latin1), out, size);
}

ConvertURLErrorCode ConvertURLToUCS2(std::string_view url, char16_t* out, size_t* size,
                                     bool keepAscii) {
  return Deliver(UrlToUnits(url, keepAscii), out, size);
}

ConvertURLErrorCode ConvertUCS2ToURL(std::u16string_view units, char* out, size_t* size) {
  return Deliver(UnitsToUrl(units), out, size);
}

ConvertURLErrorCode ConvertURLToSpecifiedQSEncoding(std::string_view url, char* out, size_t* size,
                                                    bool keepAscii, HostEncoding encoding) {
  const auto units = DecodeUtf8Url(url, keepAscii);
  if (!units) return Deliver(std::string(url), out, size);
  return WithoutRaising([&] {
    const auto bytes = ConvertedByHost<char>([&](auto... output) {
      return HostAuxiliary_ConvertFromUnicode(encoding, units->data(), units->size(), output...);
    });
    return bytes ? Deliver(*bytes, out, size) : kInvalid;
  });
}

ConvertURLErrorCode ConvertURLToOSHost(std::string_view url, char* out, size_t* size,
                                       bool keepAscii) {
  return ConvertURLToSpecifiedQSEncoding(url, out, size, keepAscii, HostDocument_GetHostEncoding());
}

ConvertURLErrorCode ConvertSpecifiedEncodingToURL(std::string_view bytes, HostEncoding encoding,
                                                  char* out, size_t* size) {
  return WithoutRaising([&] {
    const auto units = ConvertedByHost<char16_t>([&](auto... output) {
      return HostAuxiliary_ConvertToUnicode(encoding, bytes.data(), bytes.size(), output...);
    });
    return units ? ConvertUCS2ToURL(*units, out, size) : kInvalid;
  });
}

ConvertURLErrorCode ConvertOSHostToURL(std::string_view bytes, char* out, size_t* size) {
  return ConvertSpecifiedEncodingToURL(bytes, HostDocument_GetHostEncoding(), out, size);
}

HostBlock<char> PercentEncodeURLCopy(std::string_view bytes, bool minimal, size_t* size) {
  return Converted(NewHostBlock, size, Encoding(bytes, minimal));
}

HostBlock<char> PercentDecodeURLCopy(std::string_view url, bool keepAscii, bool strict,
                                     size_t* size) {
  return Converted(NewHostBlock, size, Decoding(url, keepAscii, strict));
}

HostBlock<char> ConvertURLToOSHostCopy(std::string_view url, bool keepAscii, size_t* size) {
  return Converted(NewHostBlock, size, ToOSHost(url, keepAscii));
}

HostBlock<char> ConvertOSHostToURLCopy(std::string_view bytes, size_t* size) {
  return Converted(NewHostBlock, size, FromOSHost(bytes));
}

std::unique_ptr<char[]> PercentEncodeURLNewCopy(std::string_view bytes, bool minimal,
                                                size_t* size) {
  return Converted(NewOwnBlock, size, Encoding(bytes, minimal));
}

std::unique_ptr<char[]> PercentDecodeURLNewCopy(std::string_view url, bool keepAscii, bool strict,
                                                size_t* size) {
  return Converted(NewOwnBlock, size, Decoding(url, keepAscii, strict));
}

std::unique_ptr<char[]> ConvertURLToOSHostNewCopy(std::string_view url, bool keepAscii,
                                                  size_t* size) {
  return Converted(NewOwnBlock, size, ToOSHost(url, keepAscii));
}

std::unique_ptr<char[]> ConvertOSHostToURLNewCopy(std::string_view bytes, size_t* size) {
  return Converted(NewOwnBlock, size, FromOSHost(bytes));
}

void QSTextSetSizedURL(QSText text, std::string_view url, bool keepAscii) {
  HostData_CopyTextInto(text, QSTextFromSizedURL(url, keepAscii).get());
}

void QSTextSetURL(QSText text, const char* url, bool keepAscii) {
  QSTextSetSizedURL(text, TerminatedBytes(url), keepAscii);
}

CQSText QSTextFromSizedURL(std::string_view url, bool keepAscii) {
  return CQSText(UrlToUnits(url, keepAscii));
}

CQSText QSTextFromURL(const char* url, bool keepAscii) {
  return QSTextFromSizedURL(TerminatedBytes(url), keepAscii);
}

HostBlock<char> QSTextGetURLCopy(QSConstText text) {
  const std::u16string_view units = TextUnits(text);
  const bool latin1 = std::ranges::all_of(units, [](char16_t unit) { return unit <= 0xFF; });
  return HostBlock<char>(
      CopyToBlock(latin1 ? std::string(units.begin(), units.end()) : UnitsToUrl(units)));
}

HostBlock<char> QSTextPercentEncodeURL(QSConstText text) {
  if (!text) return nullptr;
  return HostBlock<char>(CopyToBlock(PercentEncoded(ToUtf8(TextUnits(text)), EscapeSet::kUrl)));
}

bool QTZUtilPdUnicodeUrlToPercentEncodedUtf8Url(const CQSText& text, miBasicString<>& url,
                                                TZErrorType& error) {
  const QSErrorCode code = CatchHostError([&] {
    if (!text.isEmpty()) url = PercentEncoded(text.Utf8(), EscapeSet::kUrl);
  });
  if (code == kNoError) return true;
  error = IsOutOfMemory(code) ? TZErrorType::kOutOfMemory : TZErrorType::kGeneral;
  return false;
}
