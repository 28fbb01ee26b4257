// The text operations of HostData.
#include "core/text.h"

#include <glib.h>

#include <cstring>

#include "core/error.h"
#include "core/memory.h"
#include "tezra/host/auxiliary.h"
#include "tezra/host/data.h"
#include "tezra/unicode.h"

namespace host {
namespace {

std::string_view BytesAt(const void* data, size_t size) {
  return {static_cast<const char*>(data), data ? size : 0};
}

std::string_view BytesAt(const char* bytes) { return bytes ? bytes : ""; }

size_t TerminatedSize(const void* data, UnicodeFormat format) {
  const auto* bytes = static_cast<const char*>(data);
  if (!bytes || format == UnicodeFormat::kUtf8) return BytesAt(bytes).size();
  size_t size = 0;
  while (bytes[size] != 0 || bytes[size + 1] != 0) size += 2;
  return size;
}

std::u16string DecodeUnicode(std::string_view bytes, UnicodeFormat format) {
  if (format == UnicodeFormat::kUtf8) return FromUtf8(bytes);
  if (format == UnicodeFormat::kBigEndian) return FromBigEndian(bytes);
  std::u16string units(bytes.size() / 2, 0);
  if (!units.empty()) std::memcpy(units.data(), bytes.data(), 2 * units.size());
  return units;
}

_t_QSTextRec FromPdfText(std::string_view bytes) {
  _t_QSTextRec text;
  text.units = DecodePdfText(bytes, &text.tag);
  return text;
}

LanguageTag TagOf(QSConstText text) { return text ? text->tag : LanguageTag{}; }

// The units of a text that is about to be edited.
std::u16string& Edit(QSText text) {
  Deref(text).lent.clear();
  return text->units;
}

void ReplaceAll(QSText text, std::u16string_view sought, std::u16string_view replacement) {
  if (sought.empty()) return;
  std::u16string_view rest = Deref(text).units;
  std::u16string result;
  for (size_t at; (at = rest.find(sought)) != rest.npos; rest.remove_prefix(at + sought.size())) {
    result.append(rest, 0, at).append(replacement);
  }
  Edit(text) = std::move(result.append(rest));
}

template <class Encoding>
const char* Lend(QSConstText text, Encoding encoding) {
  if (!text) return "";
  auto form = text->lent.find(encoding);
  if (form == text->lent.end()) {
    std::string bytes = Encode(text->units, encoding).text;
    form = text->lent.emplace(encoding, std::move(bytes.append(kTerminatorSize, 0))).first;
  }
  return form->second.c_str();
}

}  // namespace

QSText NewText(std::u16string_view units) { return new _t_QSTextRec{std::u16string(units)}; }

void SetUnits(QSText text, std::u16string units) { Deref(text) = {std::move(units)}; }

std::u16string_view UnitsOf(QSConstText text) {
  return text ? std::u16string_view(text->units) : u"";
}

std::string Utf8Of(QSConstText text) { return ToUtf8(UnitsOf(text)); }

QSText HostData_NewText() { return NewText({}); }

QSText HostData_CopyText(QSConstText text) {
  return new _t_QSTextRec{std::u16string(UnitsOf(text)), TagOf(text)};
}

void HostData_DestroyText(QSText text) { delete text; }

QSText HostData_TextFromPDFText(const char* bytes) {
  return new _t_QSTextRec(FromPdfText(TerminatedBytes(bytes)));
}

QSText HostData_TextFromSizedPDFText(const char* bytes, size_t size) {
  return new _t_QSTextRec(FromPdfText(BytesAt(bytes, size)));
}

QSText HostData_TextFromEncoded(const char* bytes, HostEncoding encoding) {
  return NewText(Decode(BytesAt(bytes), encoding).text);
}

QSText HostData_TextFromSizedEncoded(const char* bytes, size_t size, HostEncoding encoding) {
  return NewText(Decode(BytesAt(bytes, size), encoding).text);
}

QSText HostData_TextFromScriptString(const char* bytes, HostScript script) {
  return NewText(Decode(BytesAt(bytes), script).text);
}

QSText HostData_TextFromSizedScriptString(const char* bytes, size_t size, HostScript script) {
  return NewText(Decode(BytesAt(bytes, size), script).text);
}

QSText HostData_TextFromUnicode(const void* data, UnicodeFormat format) {
  return HostData_TextFromSizedUnicode(data, format, TerminatedSize(data, format));
}

QSText HostData_TextFromSizedUnicode(const void* data, UnicodeFormat format, size_t size) {
  return new _t_QSTextRec{DecodeUnicode(BytesAt(data, size), format)};
}

QSText HostData_TextFromInteger(int32_t value) { return NewText(FromUtf8(std::to_string(value))); }

QSText HostData_TextFromUnsigned(uint32_t value) {
  return NewText(FromUtf8(std::to_string(value)));
}

void HostData_CopyTextInto(QSText text, QSConstText source) {
  Deref(text) = {std::u16string(UnitsOf(source)), TagOf(source)};
}

void HostData_SetTextFromPDFText(QSText text, const char* bytes) {
  Deref(text) = FromPdfText(TerminatedBytes(bytes));
}

void HostData_SetTextFromEncoded(QSText text, const char* bytes, HostEncoding encoding) {
  SetUnits(text, Decode(BytesAt(bytes), encoding).text);
}

void HostData_SetFromScriptBytes(QSText text, const char* bytes, HostScript script) {
  SetUnits(text, Decode(BytesAt(bytes), script).text);
}

void HostData_SetTextFromUnicode(QSText text, const void* data, UnicodeFormat format) {
  HostData_SetTextFromSizedUnicode(text, data, format, TerminatedSize(data, format));
}

void HostData_SetTextFromSizedUnicode(QSText text, const void* data, UnicodeFormat format,
                                      size_t size) {
  SetUnits(text, DecodeUnicode(BytesAt(data, size), format));
}

void HostData_MakeTextEmpty(QSText text) { SetUnits(text, {}); }

void HostData_AppendText(QSText text, QSConstText tail) { Edit(text) += UnitsOf(tail); }

void HostData_ReplaceText(QSText text, QSConstText sought, QSConstText replacement) {
  ReplaceAll(text, UnitsOf(sought), UnitsOf(replacement));
}

void HostData_ReplaceString(QSText text, const char* marker, QSConstText replacement) {
  ReplaceAll(text, FromUtf8(BytesAt(marker)), UnitsOf(replacement));
}

void HostData_NormalizeText(QSText text) {
  ReplaceAll(text, u"\r\n", u"\n");
  ReplaceAll(text, u"\r", u"\n");
}

void HostData_SetLanguageCode(QSText text, uint16_t language) {
  Deref(text).tag.language = language;
}

void HostData_SetCountryCode(QSText text, uint16_t country) { Deref(text).tag.country = country; }

bool HostData_IsTextEmpty(QSConstText text) { return UnitsOf(text).empty(); }

int HostData_CompareText(QSConstText a, QSConstText b) {
  std::u16string_view left = UnitsOf(a);
  std::u16string_view right = UnitsOf(b);
  while (!left.empty() && !right.empty()) {
    const gunichar x = g_unichar_tolower(TakeCharacter(left));
    const gunichar y = g_unichar_tolower(TakeCharacter(right));
    if (x != y) return x < y ? -1 : 1;
  }
  return !left.empty() - !right.empty();
}

int HostData_CompareTextCaseSensitive(QSConstText a, QSConstText b) {
  return UnitsOf(a).compare(UnitsOf(b));
}

HostEncoding HostData_GetBestEncoding(QSConstText text, HostEncoding preferred) {
  return BestEncoding(UnitsOf(text), preferred);
}

const char16_t* HostData_GetUnicode(QSConstText text) { return UnitsOf(text).data(); }

const char* HostData_GetEncoded(QSConstText text, HostEncoding encoding) {
  return Lend(text, encoding);
}

const char* HostData_GetScriptText(QSConstText text, HostScript script) {
  return Lend(text, script);
}

void* HostData_GetUnicodeCopy(QSConstText text, UnicodeFormat format) {
  const std::u16string_view units = UnitsOf(text);
  if (format == UnicodeFormat::kUtf8) return CopyToBlock(ToUtf8(units));
  if (format == UnicodeFormat::kNative) return CopyToBlock(BytesAt(units.data(), 2 * units.size()));
  return CopyToBlock(MarkedText(units).Bytes().substr(kUnicodeMark.size()));
}

char* HostData_GetEncodedCopy(QSConstText text, HostEncoding encoding) {
  return CopyToBlock(Encode(UnitsOf(text), encoding).text);
}

char* HostData_GetScriptTextCopy(QSConstText text, HostScript script) {
  return CopyToBlock(Encode(UnitsOf(text), script).text);
}

char* HostData_GetPDFTextCopy(QSConstText text, size_t* size) {
  const std::string bytes = EncodePdfText(UnitsOf(text), TagOf(text));
  if (size) *size = bytes.size();
  return CopyToBlock(bytes);
}

size_t HostAuxiliary_GetUnicodeByteLength(QSConstText text) { return 2 * UnitsOf(text).size(); }

}  // namespace host
