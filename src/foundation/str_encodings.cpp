// Converts string records between encodings, and to and from host texts.
#include "foundation/str_encodings.h"

#include <algorithm>

#include "foundation/extension.h"
#include "foundation/host_error.h"
#include "foundation/str_class.h"
#include "foundation/str_storage.h"
#include "foundation/text.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/document.h"
#include "tezra/host/writing_systems.h"

using namespace str_storage;
using enum TZEncoding;

namespace {

constexpr uint32_t kConversionsVersion = 0x50010;
constexpr char16_t kBullet = u'•';
// Read as the euro sign when text is forced into PDFDocEncoding.
constexpr char16_t kEuroStandIn = 0xFF9B;

// Each is indexed by the other's number; the two are not quite inverses.
constexpr int32_t kFontTypes[] = {0, 1, 0, 0, 2, 0, 1, 15, 10, 11, 14, 8, 9, 3, 4, 5, 12, 13};
// A round trip may end elsewhere: kPdfDoc (1) gives type 1, but type 1 gives code 6. kShiftJis (4)
// gives type 2 and comes back as 4.
constexpr uint32_t kFontEncodings[] = {2, 6, 4, 13, 14, 15, 10, 7, 11, 12, 8, 9, 16, 17, 10, 7};

// For conversions before the plug-in has imported the tables of its siblings.
void RequireConversions() {
  // A table that is already there is used as it is. The version is recorded only once the table
  // has been obtained.
  if (gHostAuxiliaryHFT) return;
  if (!EnsureTable(gHostAuxiliaryHFT, "HostAuxiliary", kConversionsVersion)) {
    RaiseHostError(kErrorNotImplemented);
  }
  gHostAuxiliaryVersion = kConversionsVersion;
}

// A missing table is no error here, unlike in RequireConversions: the callers fall back to
// kLanguage.
bool EnsureWritingSystems() {
  return EnsureTable(gHostWritingSystemsHFT, "HostWritingSystems", kWritingSystemsVersion);
}

HostEncoding HostEncodingOf(TZEncoding encoding) {
  // kUnicode, kDetect and kBest name no host encoding and count as PDFDocEncoding here.
  return ConvertEncodingToPtfm(encoding).value_or(HostEncoding::kPdfDoc);
}

HostEncoding BestHostEncoding(TZConstStr str) {
  RequireConversions();
  const std::u16string units = TZStrUnits(str);
  return HostAuxiliary_GetBestEncoding(units.data(), units.size());
}

bool Holds(HostEncoding encoding, std::u16string_view units) {
  ConversionStatus status{};
  // With no buffer and no capacity, the call serves only to fill in the status.
  HostAuxiliary_ConvertFromUnicode(encoding, units.data(), units.size(), nullptr, 0, &status);
  return status != ConversionStatus::kLossy;
}

std::string Encoded(std::u16string_view units, HostEncoding encoding) {
  const auto convert = [&](char* bytes, size_t capacity) {
    return HostAuxiliary_ConvertFromUnicode(encoding, units.data(), units.size(), bytes, capacity,
                                            nullptr);
  };
  // The first call, without a buffer, answers the size needed; the second writes into a string of
  // just that size.
  std::string bytes(convert(nullptr, 0), 0);
  convert(bytes.data(), bytes.size());
  return bytes;
}

// The host only tells whether a stretch loses something, so the culprits are found by halving.
std::u16string WithBullets(std::u16string_view units, HostEncoding encoding) {
  // A stretch that loses nothing is kept whole, and any other is cut in two until a single
  // character is left. For "ab", U+2603 and "d" in PDFDocEncoding, the first half "ab" holds; the
  // second is cut into U+2603, which becomes a bullet, and "d", which stays.
  if (Holds(encoding, units)) return std::u16string(units);
  size_t half = units.size() / 2;
  // A cut between two surrogates would give two bullets for one character, so it moves behind the
  // pair. If that reaches the end, the stretch is a single pair and gets one bullet.
  if (half > 0 && IsHighSurrogate(units[half - 1]) && IsLowSurrogate(units[half])) ++half;
  if (half == 0 || half == units.size()) return {kBullet};
  return WithBullets(units.substr(0, half), encoding) + WithBullets(units.substr(half), encoding);
}

void Force(TZStr str, std::u16string units, TZEncoding target) {
  const HostEncoding encoding = HostEncodingOf(target);
  if (encoding == HostEncoding::kPdfDoc) std::ranges::replace(units, kEuroStandIn, u'€');
  SetAll(str, Encoded(WithBullets(units, encoding), encoding), target);
}

void SetPdfText(TZStr str, std::u16string_view units) {
  if (Holds(HostEncoding::kPdfDoc, units)) {
    const std::string bytes = Encoded(units, HostEncoding::kPdfDoc);
    // A text that begins "þÿ" or "ÿþ" would be read back as marked.
    if (!PassesForMarked(bytes)) return SetAll(str, bytes, kPdfDoc);
  }
  SetUnits(str, units);
}

CTZStr ForCollation(TZConstStr str, TZEncoding preferred) {
  // The copy leaves the caller's record alone. It has to be kUnicode, because
  // TZStrGetBestTZEEncoding would answer most 8-bit encodings with themselves, and kBest would
  // then change nothing.
  CTZStr copy(TZStrCopySetEncodingImpl(str, kUnicode));
  const bool suits = TZStrGetBestEncodingWithPref(copy.get(), preferred) == preferred;
  TZStrSetEncoding(copy.get(), suits ? preferred : kBest);
  return copy;
}

CQSText TextOf(TZConstStr str) {
  if (str->encoding == kPdfDoc || str->encoding == kWide) {
    return CQSText::FromPdfText(TZStrView(str));
  }
  return CQSText(TZStrUnits(str));
}

}  // namespace

std::optional<HostEncoding> ConvertEncodingToPtfm(TZEncoding encoding) {
  switch (encoding) {
    case kUnicode:
    case kDetect:
    case kBest:
      return std::nullopt;
    case kLanguage:
    case kPlatform:
    case kPlatformAlias:
      // These three depend on the running host, so the answer is asked for and not fixed in a
      // table.
      return HostDocument_GetHostEncoding();
    case kShiftJis:
      return HostEncoding::kShiftJis;
    default:
      return HostEncoding::kPdfDoc;
  }
}

TZEncoding ConvertPtfmToEncoding(HostEncoding encoding) {
  if (encoding == HostEncoding::kPdfDoc) return kPdfDoc;
  // Host encodings other than these two all fall together as kLanguage, so converting there and
  // back need not give the same one.
  return encoding == HostEncoding::kShiftJis ? kShiftJis : kLanguage;
}

int32_t TZEToFontType(TZEncoding encoding) {
  const auto code = static_cast<size_t>(encoding);
  // The table ends at code 17, so kBest and kWide give 0.
  return code < std::size(kFontTypes) ? kFontTypes[code] : 0;
}

TZEncoding FontTypeToTZE(int32_t fontType) {
  // As an unsigned number a negative type becomes a huge one, so a single comparison catches both
  // ends of the range.
  const auto type = static_cast<size_t>(fontType);
  return type < std::size(kFontEncodings) ? TZEncoding{kFontEncodings[type]} : kLanguage;
}

std::u16string TZStrUnits(TZConstStr str) {
  if (!str || TZStrIsNull(str)) return {};
  if (str->encoding == kUnicode) return FromBigEndian(TZStrView(str));

  RequireConversions();
  const HostEncoding encoding = HostEncodingOf(str->encoding);
  // No encoding makes more than one unit of a byte.
  std::u16string units(str->length, 0);
  // The host answers how many units it wrote, and the string is cut to that.
  units.resize(HostAuxiliary_ConvertToUnicode(encoding, str->buffer, str->length, units.data(),
                                              units.size(), nullptr));
  return units;
}

TZStr TZStrSetEncoding(TZStr str, TZEncoding encoding) {
  // kBest is only a request, so it is replaced by a real encoding before anything is compared with
  // it or stored.
  if (encoding == kBest) encoding = TZStrGetBestTZEEncoding(str);
  if (encoding == str->encoding || (encoding == kDetect && str->encoding == kPdfDoc)) return str;
  // An empty text has nothing to convert, so it takes the new encoding without the host's
  // conversion table. kDetect must not end up in a record and becomes kPdfDoc.
  if (Body(str).empty()) {
    SetBody(str, {}, encoding == kDetect ? kPdfDoc : encoding);
    return str;
  }

  RequireConversions();
  if (encoding == kUnicode) {
    SetUnits(str, TZStrUnits(str));
  } else if (encoding == kDetect) {
    SetPdfText(str, TZStrUnits(str));
  } else {
    Force(str, TZStrUnits(str), encoding);
  }
  return str;
}

void TZStrSetEncodingWithPDScript(TZStr str, HostScript script) {
  // Any record passes through kUnicode, and stays there when the script names no writing system.
  TZStrSetEncoding(str, kUnicode);
  if (script != HostScript::kNone && script != HostScript::kUninterpreted) {
    TZStrSetEncoding(str, kLanguage);
  }
}

std::optional<HostEncoding> TZStrGetBestEncoding(TZStr str) {
  // The caller's record itself is converted, and remains so after the call.
  if (TZStrSetEncoding(str, kDetect)->encoding == kPdfDoc) return std::nullopt;
  return BestHostEncoding(str);
}

TZEncoding TZStrGetBestTZEEncoding(TZConstStr str) {
  if (str->encoding != kUnicode && str->encoding != kPdfDoc) return str->encoding;
  return EnsureWritingSystems() ? ConvertPtfmToEncoding(BestHostEncoding(str)) : kLanguage;
}

TZEncoding TZStrGetBestEncodingWithPref(TZConstStr str, TZEncoding preferred) {
  // HostEncodingOf would turn kBest into PDFDocEncoding and so state a preference nobody asked
  // for.
  if (preferred == kBest) return TZStrGetBestTZEEncoding(str);
  if (!EnsureWritingSystems()) return kLanguage;
  const std::u16string units = TZStrUnits(str);
  return ConvertPtfmToEncoding(
      HostWritingSystems_GetBestEncoding(units.data(), units.size(), HostEncodingOf(preferred)));
}

int TZStrLexicalCmp(TZConstStr a, TZConstStr b, TZEncoding preferred) {
  const CTZStr left = ForCollation(a, preferred);
  const CTZStr right = ForCollation(b, preferred);
  const int codes =
      static_cast<int>(left.get()->encoding) - static_cast<int>(right.get()->encoding);
  // Only the sign counts: kPdfDoc (1) against kShiftJis (4) gives -3. The bytes are compared only
  // within one encoding, where they mean the same characters.
  return codes != 0 ? codes : TZStrView(left.get()).compare(TZStrView(right.get()));
}

TZStr TZStrNewFromQSText(QSConstText text) {
  size_t size = 0;
  // For a null text the size stays 0, so FromBytes never reads the null block and makes an empty
  // record. Otherwise it copies the bytes before the block is released.
  const HostBlock<char> bytes(text ? HostData_GetPDFTextCopy(text, &size) : nullptr);
  return CTZStr::FromBytes({bytes.get(), size}, kDetect).release();
}

QSText QSTextFromTZStr(TZConstStr str) {
  if (!str || TZStrIsNull(str)) return HostData_NewText();
  CQSText text = TextOf(str);
  // The conversion carries only the characters, so the record's language and country are handed
  // over separately.
  HostData_SetLanguageCode(text.get(), str->language);
  HostData_SetCountryCode(text.get(), str->country);
  return text.release();
}
