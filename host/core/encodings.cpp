// PDFDocEncoding from a table, UTF-8 directly, and every other encoding through iconv.
#include "core/encodings.h"

#include <glib.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <numeric>

#include "core/error.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/document.h"
#include "tezra/host/writing_systems.h"
#include "tezra/owned.h"
#include "tezra/unicode.h"

namespace host {
namespace {

constexpr char16_t kEscape = 0x1B;
constexpr const char* kNativeUnits = "UTF-16LE";
constexpr const char* kShiftJis = "CP932";  // Unlike strict Shift-JIS, it keeps all of ASCII.

// PDFDocEncoding is Latin-1 but for two stretches.
constexpr auto kPdfDocUnits = [] {
  std::array<char16_t, 256> units{};
  std::iota(units.begin(), units.end(), 0);
  std::ranges::copy(std::u16string_view(u"˘ˇˆ˙˝˛˚˜"), units.begin() + 0x18);
  std::ranges::copy(std::u16string_view(u"•†‡…—–ƒ⁄‹›−‰„“”‘’‚™ﬁﬂŁŒŠŸŽıłœšž\x9F€"),
                    units.begin() + 0x80);
  return units;
}();
static_assert(kPdfDocUnits[0xA0] == u'€');

// These bytes are read as Latin-1 but never written, because other readers would drop them.
constexpr std::u32string_view kUndefinedInPdfDoc = U"\x7F\x9F\xAD";

struct ScriptCharset {
  HostScript script;
  const char* charset;
};

constexpr ScriptCharset kScriptCharsets[] = {
    {HostScript::kRoman, "CP1252"},
    {HostScript::kJapanese, kShiftJis},
    {HostScript::kTraditionalChinese, "BIG5"},
    {HostScript::kKorean, "UHC"},
    {HostScript::kArabic, "CP1256"},
    {HostScript::kHebrew, "CP1255"},
    {HostScript::kGreek, "CP1253"},
    {HostScript::kCyrillic, "CP1251"},
    {HostScript::kThai, "TIS-620"},
    {HostScript::kGeorgian, "GEORGIAN-PS"},
    {HostScript::kArmenian, "ARMSCII-8"},
    {HostScript::kSimplifiedChinese, "GBK"},
    {HostScript::kEastEuropeanRoman, "CP1250"},
    {HostScript::kVietnamese, "CP1258"},
    {HostScript::kExtendedArabic, "CP1256"},
};

// Null for a writing system that has no traditional encoding.
const char* CharsetOf(HostScript script) {
  const auto found = std::ranges::find(kScriptCharsets, script, &ScriptCharset::script);
  return found != std::end(kScriptCharsets) ? found->charset : nullptr;
}

// Where the input cannot be converted, one character of it is skipped and the substitute written.
template <class Out, class In>
Converted<std::basic_string<Out>> Iconv(std::basic_string_view<In> input, const char* from,
                                        const char* to, Out substitute) {
  const iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    Raise(kErrorLibrary, std::string("The system cannot convert ") + from + " to " + to + ".");
  }
  const OnExit close([&] { iconv_close(converter); });

  Converted<std::basic_string<Out>> result;
  // With null arguments this flushes a letter that was held back in case an accent follows.
  const auto convert = [&](char** in, size_t* inLeft) {
    std::array<Out, 1024> chunk;
    auto* out = reinterpret_cast<char*>(chunk.data());
    size_t outLeft = sizeof chunk;
    const bool valid =
        iconv(converter, in, inLeft, &out, &outLeft) != static_cast<size_t>(-1) || errno == E2BIG;
    result.text.append(chunk.data(), chunk.size() - outLeft / sizeof(Out));
    return valid;
  };
  while (!input.empty()) {
    auto* in = reinterpret_cast<char*>(const_cast<In*>(input.data()));
    size_t inLeft = input.size() * sizeof(In);
    const bool valid = convert(&in, &inLeft);
    input.remove_prefix(input.size() - inLeft / sizeof(In));
    if (valid) continue;

    convert(nullptr, nullptr);
    result.text += substitute;
    result.lossy = true;
    if constexpr (std::is_same_v<In, char16_t>) {
      if (!input.empty()) TakeCharacter(input);
    } else {
      if (!input.empty()) input.remove_prefix(1);
    }
  }
  convert(nullptr, nullptr);
  return result;
}

Converted<std::u16string> DecodeCharset(std::string_view bytes, const char* charset) {
  return Iconv(bytes, charset, kNativeUnits, kReplacementCharacter);
}

Converted<std::string> EncodeCharset(std::u16string_view units, const char* charset) {
  auto result = Iconv(units, kNativeUnits, charset, '?');
  // iconv silently takes look-alikes, such as a backslash for the yen sign.
  result.lossy = result.lossy || DecodeCharset(result.text, charset).text != units;
  return result;
}

std::u16string DecodePdfDoc(std::string_view bytes) {
  std::u16string units(bytes.size(), 0);
  std::ranges::transform(bytes, units.begin(), [](uint8_t byte) { return kPdfDocUnits[byte]; });
  return units;
}

std::optional<char> PdfDocByte(char32_t character) {
  if (kUndefinedInPdfDoc.find(character) != std::u32string_view::npos) return std::nullopt;
  if (character < kPdfDocUnits.size() && kPdfDocUnits[character] == character) return character;
  const auto found = std::ranges::find(kPdfDocUnits, character);
  if (found == kPdfDocUnits.end()) return std::nullopt;
  return found - kPdfDocUnits.begin();
}

Converted<std::string> EncodePdfDoc(std::u16string_view units) {
  Converted<std::string> result;
  result.text.reserve(units.size());
  while (!units.empty()) {
    const auto byte = PdfDocByte(TakeCharacter(units));
    result.text += byte.value_or('?');
    result.lossy |= !byte;
  }
  return result;
}

bool HasLoneSurrogate(std::u16string_view units) {
  while (!units.empty()) {
    if (IsSurrogate(TakeCharacter(units))) return true;
  }
  return false;
}

bool IsLetterPair(char16_t unit) { return g_ascii_isalpha(unit >> 8) && g_ascii_isalpha(unit); }

// Removes a well-formed language escape from the start of the units.
LanguageTag TakeLanguageEscape(std::u16string& units) {
  if (!units.starts_with(kEscape)) return {};
  const size_t end = units.find(kEscape, 1);
  if (end != 2 && end != 3) return {};
  if (!std::all_of(&units[1], &units[end], IsLetterPair)) return {};
  const LanguageTag tag{units[1], end == 3 ? units[2] : u'\0'};
  units.erase(0, end + 1);
  return tag;
}

template <class Unit>
size_t Deliver(const Converted<std::basic_string<Unit>>& result, Unit* buffer, size_t capacity,
               ConversionStatus* status) {
  const bool fits = result.text.size() <= (buffer ? capacity : 0);
  if (fits) std::ranges::copy(result.text, buffer);
  if (status) {
    *status = result.lossy ? ConversionStatus::kLossy
              : fits       ? ConversionStatus::kDone
                           : ConversionStatus::kTooSmall;
  }
  return result.text.size();
}

template <class Unit>
std::basic_string_view<Unit> View(const Unit* data, size_t count) {
  return {data, data ? count : 0};
}

}  // namespace

Converted<std::u16string> Decode(std::string_view bytes, HostEncoding encoding) {
  switch (encoding) {
    case HostEncoding::kUtf8:
      return {FromUtf8(bytes), !IsUtf8(bytes)};
    case HostEncoding::kPdfDoc:
      return {DecodePdfDoc(bytes)};
    case HostEncoding::kShiftJis:
      return DecodeCharset(bytes, kShiftJis);
  }
  Raise(kErrorBadParameter, "The encoding is unknown.");
}

Converted<std::string> Encode(std::u16string_view units, HostEncoding encoding) {
  switch (encoding) {
    case HostEncoding::kUtf8:
      return {ToUtf8(units), HasLoneSurrogate(units)};
    case HostEncoding::kPdfDoc:
      return EncodePdfDoc(units);
    case HostEncoding::kShiftJis:
      return EncodeCharset(units, kShiftJis);
  }
  Raise(kErrorBadParameter, "The encoding is unknown.");
}

Converted<std::u16string> Decode(std::string_view bytes, HostScript script) {
  const char* charset = CharsetOf(script);
  return charset ? DecodeCharset(bytes, charset) : Decode(bytes, HostEncoding::kUtf8);
}

Converted<std::string> Encode(std::u16string_view units, HostScript script) {
  const char* charset = CharsetOf(script);
  return charset ? EncodeCharset(units, charset) : Encode(units, HostEncoding::kUtf8);
}

HostEncoding BestEncoding(std::u16string_view units, HostEncoding preferred) {
  for (const HostEncoding encoding : {preferred, HostEncoding::kPdfDoc, HostEncoding::kShiftJis}) {
    if (!Encode(units, encoding).lossy) return encoding;
  }
  return HostEncoding::kUtf8;
}

std::u16string DecodePdfText(std::string_view bytes, LanguageTag* tag) {
  std::u16string units = IsMarked(bytes) ? FromBigEndian(bytes) : DecodePdfDoc(bytes);
  const LanguageTag found = TakeLanguageEscape(units);
  if (tag) *tag = found;
  return units;
}

std::string EncodePdfText(std::u16string_view units, LanguageTag tag) {
  std::u16string tagged;
  if (tag.language != 0) {
    tagged = {kEscape, tag.language};
    if (tag.country != 0) tagged += static_cast<char16_t>(tag.country);
    tagged += kEscape;
  } else if (auto narrow = EncodePdfDoc(units); !narrow.lossy && !PassesForMarked(narrow.text)) {
    return std::move(narrow.text);
  }
  return std::string(MarkedText(tagged.append(units)).Bytes());
}

size_t HostAuxiliary_ConvertToUnicode(HostEncoding encoding, const char* bytes, size_t size,
                                      char16_t* units, size_t capacity, ConversionStatus* status) {
  return Deliver(Decode(View(bytes, size), encoding), units, capacity, status);
}

size_t HostAuxiliary_ConvertFromUnicode(HostEncoding encoding, const char16_t* units, size_t count,
                                        char* bytes, size_t capacity, ConversionStatus* status) {
  return Deliver(Encode(View(units, count), encoding), bytes, capacity, status);
}

HostEncoding HostAuxiliary_GetBestEncoding(const char16_t* units, size_t count) {
  return BestEncoding(View(units, count), HostEncoding::kPdfDoc);
}

HostEncoding HostWritingSystems_GetBestEncoding(const char16_t* units, size_t count,
                                                HostEncoding preferred) {
  return BestEncoding(View(units, count), preferred);
}

const char16_t* HostDocument_GetDocEncodingTable() { return kPdfDocUnits.data(); }

}  // namespace host
