// Moves text between host text objects and the encodings that the plug-in uses.
#include "foundation/text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "foundation/c_strings.h"
#include "foundation/host_error.h"
#include "foundation/local_strings.h"
#include "foundation/object_bytes.h"
#include "tezra/host/application.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/document.h"
#include "tezra/unicode.h"

namespace {

// Converts text between host text objects and byte strings in PDF, script, host and Unicode
// encodings, and edits it as UTF-16 units. Setters and getters choose the host call by encoding
// type, while DetailOf and EncodingOf supply a format that was left out. The editing methods that
// work on units build their result in a separate string before SetUnits writes it back, because a
// view from TextUnits ends once the text changes. Holding no object is a state of its own,
// distinct from holding an empty one. Sizes for set and getString, and offsets for snarf and
// snarfEntry, count bytes.
constexpr size_t kUnitSize = sizeof(char16_t);

// Each block of digits is named by the place of its zero, even where that holds none.
constexpr char16_t kDigitBlocks[] = {0x30,  0x660,  0x6F0,  0x966,  0x9E6,  0xA66, 0xAE6,
                                     0xB66, 0xBE6,  0xC66,  0xCE6,  0xD66,  0xE50, 0xED0,
                                     0xF20, 0x1040, 0x1368, 0x17E0, 0x1810, 0xFF10};

bool IsDigitBlock(char16_t zero) { return std::ranges::count(kDigitBlocks, zero) > 0; }
// These two blocks begin at the digit one, so the place of their zero holds no digit.
// replaceDigits skips that place when reading them and writes an ASCII 0 when turning digits into
// them.
bool HasZero(char16_t block) { return block != 0xBE6 && block != 0x1368; }

// Uses the caller's detail when the format holds this kind, otherwise the type's default; a detail
// of another kind is ignored. std::get throws if the default is of another kind too, so ask only
// for the kind that belongs to the type, such as UnicodeFormat for kUnicode.
template <class Detail>
Detail DetailOf(CQSText::encodingType type, const CQSText::Format& format) {
  const auto* given = std::get_if<Detail>(&format);
  return given ? *given : std::get<Detail>(CQSText::getDefaultFormat(type));
}

// The platform and language types ask the host at each call and ignore the format; only
// kHostEncoding takes its encoding from the caller.
HostEncoding EncodingOf(CQSText::encodingType type, const CQSText::Format& format) {
  if (type == CQSText::kPlatformEncoding) return HostDocument_GetHostEncoding();
  if (type == CQSText::kLanguageEncoding) return HostApplication_GetLanguageEncoding();
  return DetailOf<HostEncoding>(type, format);
}

// Relies on the three host-side types being neighbours in the enum, 2 to 4.
bool IsHostEncoded(CQSText::encodingType type) {
  return type >= CQSText::kHostEncoding && type <= CQSText::kLanguageEncoding;
}

void Report(size_t* out, size_t size) {
  if (out) *out = size;
}

}  // namespace

// Views the host's own buffer without a copy. The host gives its length in bytes, so 6 bytes make
// 3 units.
std::u16string_view TextUnits(QSConstText text) {
  if (!text) return u"";
  return {HostData_GetUnicode(text), HostAuxiliary_GetUnicodeByteLength(text) / kUnitSize};
}

CQSText::Format CQSText::getDefaultFormat(encodingType type) {
  switch (type) {
    case kScriptEncoding:
      return HostScript::kRoman;
    case kHostEncoding:
      return HostApplication_GetLanguageEncoding();
    case kUnicode:
      return UnicodeFormat::kNative;
    default:
      return {};
  }
}

CQSText::CQSText() : text_(HostData_NewText()) {}

CQSText::CQSText(QSConstText text) : text_(text ? HostData_CopyText(text) : nullptr) {}

CQSText::CQSText(std::u16string_view units)
    : text_(HostData_TextFromSizedUnicode(units.data(), UnicodeFormat::kNative,
                                          units.size() * kUnitSize)) {}

CQSText::CQSText(uint32_t value) : text_(HostData_TextFromUnsigned(value)) {}

// A zero character is passed with length 0, which makes an empty text.
CQSText::CQSText(char character)
    : text_(HostData_TextFromSizedPDFText(&character, character != 0)) {}

CQSText::CQSText(CosObj object, bool hostEncoded, HostScript script) {
  const std::string bytes = TextBytesOf(object);
  if (bytes.empty() && HostObjects_GetType(object) == CosType::kStream) return;
  if (!hostEncoded) {
    set(bytes.data(), bytes.size(), kPdfText);
  } else if (script == HostScript::kNone) {
    set(bytes.data(), bytes.size(), kPlatformEncoding);
  } else {
    set(bytes.data(), bytes.size(), kScriptEncoding, script);
  }
}

CQSText CQSText::FromUtf8(std::string_view bytes) {
  return Adopt(HostData_TextFromSizedUnicode(bytes.data(), UnicodeFormat::kUtf8, bytes.size()));
}

CQSText CQSText::FromPdfText(std::string_view bytes) {
  return Adopt(HostData_TextFromSizedPDFText(bytes.data(), bytes.size()));
}

QSText CQSText::ensure() {
  if (!text_) text_.reset(HostData_NewText());
  return get();
}

// Frees the cached copy as well, which ends any pointer that getString handed out from it.
void CQSText::erase() {
  text_.reset();
  cachedString_.reset();
}

// Writes into the object already held, so a pointer from get() stays good. The integer and byte
// setters put a new object in its place instead.
void CQSText::SetUnits(std::u16string_view units) {
  HostData_SetTextFromSizedUnicode(ensure(), units.data(), UnicodeFormat::kNative,
                                   units.size() * kUnitSize);
}

void CQSText::set(StrIDS id) { miGetQSText(id, ensure()); }

void CQSText::set(int32_t value) { text_.reset(HostData_TextFromInteger(value)); }

// The size counts bytes, not units: three UTF-16 units need a size of 6.
void CQSText::set(const char16_t* units, size_t size, UnicodeFormat format) {
  text_.reset(size > 0 ? HostData_TextFromSizedUnicode(units, format, size)
                       : HostData_TextFromUnicode(units, format));
}

void CQSText::set(const char* bytes, encodingType type, Format format) {
  if (gHostDataVersion == 0) return;
  if (type == kScriptEncoding) {
    text_.reset(HostData_TextFromScriptString(bytes, DetailOf<HostScript>(type, format)));
  } else if (IsHostEncoded(type)) {
    text_.reset(HostData_TextFromEncoded(bytes, EncodingOf(type, format)));
  } else if (type == kUnicode) {
    text_.reset(HostData_TextFromUnicode(bytes, DetailOf<UnicodeFormat>(type, format)));
  } else {
    text_.reset(HostData_TextFromPDFText(bytes));
  }
}

void CQSText::set(const char* bytes, size_t size, encodingType type, Format format) {
  if (type == kScriptEncoding) {
    text_.reset(
        HostData_TextFromSizedScriptString(bytes, size, DetailOf<HostScript>(type, format)));
  } else if (IsHostEncoded(type)) {
    text_.reset(HostData_TextFromSizedEncoded(bytes, size, EncodingOf(type, format)));
  } else if (type == kUnicode) {
    text_.reset(HostData_TextFromSizedUnicode(bytes, DetailOf<UnicodeFormat>(type, format), size));
  } else {
    // Takes kPdfText and kMarkedUnicode alike, since PDF text may itself be marked UTF-16.
    text_.reset(HostData_TextFromSizedPDFText(bytes, size));
  }
}

// Keeps the object, unlike erase; a wrapper without one still has none afterwards.
void CQSText::makeEmpty() {
  if (text_) HostData_MakeTextEmpty(get());
}

// A null or empty tail changes nothing, so a wrapper without text stays without it. Otherwise the
// tail is appended in place, or copied when there is nothing to append to.
CQSText& CQSText::operator+=(QSConstText tail) {
  if (!tail || HostData_IsTextEmpty(tail)) return *this;
  if (text_) {
    HostData_AppendText(get(), tail);
  } else {
    set(tail);
  }
  return *this;
}

CQSText CQSText::operator+(QSConstText tail) const {
  CQSText sum(*this);
  sum += tail;
  return sum;
}

void CQSText::appendInt32(int32_t value) { *this += Adopt(HostData_TextFromInteger(value)).get(); }

void CQSText::appendUns32(uint32_t value, int radix) {
  // std::to_chars requires a base in this range, so the check must come first.
  if (radix < 2 || radix > 36) RaiseHostError(kErrorBadParameter);
  // Radix 2 is the longest case: 0xFFFFFFFF takes 32 digits and fills the array exactly. No
  // terminator is needed, as the length comes from the returned pointer.
  char digits[std::numeric_limits<uint32_t>::digits];
  *this += FromUtf8({digits, std::to_chars(digits, std::end(digits), value, radix).ptr}).get();
}

void CQSText::replace(const CQSText& sought, const CQSText& replacement) {
  if (text_) HostData_ReplaceText(get(), sought.get(), replacement.get());
}

void CQSText::replace(const char* marker, const CQSText& replacement) {
  if (text_) HostData_ReplaceString(get(), marker, replacement.get());
}

void CQSText::replaceDigits(char16_t fromZero, char16_t toZero) {
  if (!text_ || fromZero == toZero || !IsDigitBlock(fromZero) || !IsDigitBlock(toZero)) return;
  std::u16string units = Units();
  for (char16_t& unit : units) {
    // Both operands widen to int, so a unit below the block gives a negative number and is
    // skipped.
    const int digit = unit - fromZero;
    if (digit < (HasZero(fromZero) ? 0 : 1) || digit > 9) continue;
    // From 0x30 to 0x660, the unit 0x37 is digit 7 and becomes 0x667. From 0x30 to 0xBE6, a 0x30
    // stays as it is because the target has no zero.
    unit = digit == 0 && !HasZero(toZero) ? u'0' : toZero + digit;
  }
  SetUnits(units);
}

void CQSText::stripSpaces(bool everywhere) {
  const std::u16string_view units = TextUnits(get());
  // The result is a string of its own, so it outlives the change to the text that `units` views.
  const std::u16string rest = Stripped(units, everywhere ? Strip::kEverywhere : Strip::kEnds);
  if (rest.empty()) return erase();
  // Stripping only the ends puts a leading mark back in front; stripping everywhere does not.
  SetUnits(!everywhere && units.starts_with(kMarkUnit) ? kMarkUnit + rest : rest);
}

void CQSText::normalizeEndOfLineFast() {
  if (isEmpty()) return;
  std::u16string units;
  for (auto rest = TextUnits(get()); !rest.empty();) {
    units += rest.front() == '\r' ? u'\n' : rest.front();
    // A mixed pair is consumed as one break, while two equal characters are two breaks. So LF CR
    // LF is read as LF CR and then LF, and gives two LFs.
    rest.remove_prefix(rest.starts_with(u"\r\n") || rest.starts_with(u"\n\r") ? 2 : 1);
  }
  SetUnits(units);
}

std::string CQSText::Utf8() const { return ToUtf8(TextUnits(get())); }

std::string CQSText::PdfText() const {
  size_t size = 0;
  // The size comes from the host rather than from a terminator, so zero bytes within marked UTF-16
  // are kept.
  const auto bytes = getStringCopy(&size, kPdfText);
  return bytes ? std::string(bytes.get(), size) : std::string();
}

// Most types return a pointer into the host's storage. The rest go through getStringCopy and are
// kept in cachedString_, where the next such call replaces them.
const char* CQSText::getString(size_t* size, encodingType type, Format format) const {
  // Set first, so that every early return of null reports 0 bytes.
  Report(size, 0);
  if (isEmpty() || type > kUnicode) return nullptr;

  const auto measured = [size](const char* bytes) {
    Report(size, std::strlen(bytes));
    return bytes;
  };
  if (type == kScriptEncoding) {
    return measured(HostData_GetScriptText(get(), DetailOf<HostScript>(type, format)));
  }
  if (IsHostEncoded(type)) return measured(HostData_GetEncoded(get(), EncodingOf(type, format)));
  if (type == kUnicode) {
    const auto unicode = DetailOf<UnicodeFormat>(type, format);
    // UTF-8 is fetched as a host encoding, which gives a pointer that needs no cached copy.
    if (unicode == UnicodeFormat::kUtf8) {
      return measured(HostData_GetEncoded(get(), HostEncoding::kUtf8));
    }
    if (unicode == UnicodeFormat::kNative) {
      Report(size, charLen() * kUnitSize);
      return reinterpret_cast<const char*>(HostData_GetUnicode(get()));
    }
  }
  // Reached by kPdfText and by Unicode formats other than UTF-8 and native.
  cachedString_ = getStringCopy(size, type, format);
  return cachedString_.get();
}

// Every call makes a new block and leaves cachedString_ alone, so pointers from getString stay
// valid.
HostBlock<char> CQSText::getStringCopy(size_t* size, encodingType type, Format format) const {
  Report(size, 0);
  if (isEmpty() || type > kMarkedUnicode) return nullptr;

  const auto measured = [size](char* bytes) {
    Report(size, std::strlen(bytes));
    return HostBlock<char>(bytes);
  };
  if (type == kPdfText) return HostBlock<char>(HostData_GetPDFTextCopy(get(), size));
  if (type == kScriptEncoding) {
    return measured(HostData_GetScriptTextCopy(get(), DetailOf<HostScript>(type, format)));
  }
  if (IsHostEncoded(type))
    return measured(HostData_GetEncodedCopy(get(), EncodingOf(type, format)));
  if (type == kMarkedUnicode) {
    const MarkedText marked(TextUnits(get()));
    Report(size, marked.Bytes().size());
    return HostBlock<char>(CopyToBlock(marked.Bytes()));
  }
  const auto unicode = DetailOf<UnicodeFormat>(type, format);
  auto* bytes = static_cast<char*>(HostData_GetUnicodeCopy(get(), unicode));
  if (unicode == UnicodeFormat::kUtf8) return measured(bytes);
  // Native and big-endian units take the same room, so the unit count serves both. The terminator
  // is not counted.
  Report(size, charLen() * kUnitSize);
  return HostBlock<char>(bytes);
}

// Converts the whole text and throws the copy away, so prefer the size from getString or
// getStringCopy when the bytes are needed too.
size_t CQSText::len(encodingType type, Format format) const {
  size_t size = 0;
  getStringCopy(&size, type, format);
  return size;
}

char16_t CQSText::operator[](size_t index) const {
  const std::u16string_view units = TextUnits(get());
  return index < units.size() ? units[index] : 0;
}

int32_t CQSText::valueAsQSInt32() const {
  const std::u16string_view units = TextUnits(get());
  const std::string lowBytes(units.begin(), units.end());
  return miAtoi(lowBytes.c_str());
}

// PdfText comes back as marked UTF-16 when PDFDocEncoding cannot hold the text, so a missing mark
// means that it can. An empty text passes.
bool CQSText::canPDEncode() const { return !IsMarked(PdfText()); }

QSAtom CQSText::getQSAtom() const {
  return isEmpty() ? kNullAtom : HostKernel_AtomFromString(getString(nullptr, kLanguageEncoding));
}

HostEncoding CQSText::getBestEncoding() const {
  return isEmpty() ? HostEncoding{}
                   : HostData_GetBestEncoding(get(), HostDocument_GetHostEncoding());
}

int CQSText::compare(QSConstText other) const {
  // With a text missing, the negations give the order: 0 - 1 = -1 when only this one is absent, 1
  // - 0 = 1 when only the other is, and 0 when both are.
  return text_ && other ? HostData_CompareText(get(), other) : !other - !text_;
}

int CQSText::compareCaseSensitive(QSConstText other) const {
  return text_ && other ? HostData_CompareTextCaseSensitive(get(), other) : !other - !text_;
}

int32_t CQSText::find(QSConstText sought) const {
  // The cast turns npos into -1. An empty sought text is found at 0.
  return text_ && sought ? static_cast<int32_t>(TextUnits(get()).find(TextUnits(sought))) : -1;
}

size_t CQSText::snarf(size_t start, const CQSText& opening, const CQSText& closing,
                      CQSText& out) const {
  // Copies are taken before `out` is emptied, so `out` may be this text or one of the markers.
  const std::u16string units = Units();
  const std::u16string open = opening.Units();
  const std::u16string close = closing.Units();
  out.makeEmpty();
  // A start at the end answers 0, which ends a loop that feeds each answer back in as the next
  // start.
  if (start >= units.size() * kUnitSize) return 0;

  size_t first = units.find(open, start / kUnitSize);
  if (first == units.npos) return 0;
  first += open.size();
  // An empty or absent closing marker gives npos, and the entry then runs to the end of the text.
  const size_t end = close.empty() ? units.npos : units.find(close, first);
  out.SetUnits(std::u16string_view(units).substr(first, end - first));
  // In "a<b>c" with markers "<" and ">", `first` is 2 and `end` is 3, so `out` is "b" and the
  // answer is (3 + 1) * 2 = 8.
  return (end == units.npos ? units.size() : end + close.size()) * kUnitSize;
}

bool CQSText::snarfEntry(size_t* offset, CQSText& out) const {
  const std::u16string_view units = TextUnits(get());
  size_t at = *offset / kUnitSize;
  while (at < units.size() && miUCSIsSpace(units[at])) ++at;

  std::u16string entry;
  for (bool quoted = false; at < units.size();) {
    const char16_t unit = units[at++];
    // The comma has already been passed, so the offset ends up behind it. For `a,"b,c",d` the
    // offsets go from 0 to 4 and then to 16, with entries a and b,c.
    if (unit == ',' && !quoted) break;
    if (unit == '"') {
      quoted = !quoted;
    } else if (unit != '\\') {
      entry += unit;
    } else if (at < units.size()) {
      // The unit after a backslash is taken as it is, even a quote or a comma; a backslash at the
      // very end is dropped.
      entry += units[at++];
    }
  }
  *offset = at * kUnitSize;
  out.SetUnits(TrimmedEnd<char16_t>(entry));
  // False also comes for an empty entry between two commas, so compare the offset with the text's
  // length to tell whether more follows.
  return !out.isEmpty();
}
