// Strings from streams and streams from strings, in a character set named as scripts name them:
// "utf-8", "utf-16", "utf-16BE" and "utf-16LE", or a writing system such as "Shift-JIS" or
// "cyrillic". Names are compared exactly, case included.
#include "objects/app/util_streams.h"

#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "foundation/atoms.h"
#include "foundation/host_error.h"
#include "foundation/memory.h"
#include "foundation/text.h"
#include "hostdata/cos/dictionaries.h"
#include "hostdata/streams/stream_objects.h"
#include "objects/doc/icon/icon.h"
#include "tezra/host/data.h"
#include "tezra/host/encodings.h"
#include "tezra/host/shell.h"
#include "tezra/host/utility.h"
#include "tezra/owned.h"
#include "tezra/unicode.h"

namespace {

constexpr char kDefaultCharSet[] = "utf-8";
constexpr size_t kChunkSize = 4096;

struct UnicodeCharSet {
  std::string_view name;
  UnicodeFormat format;
  bool swapped;  // Little-endian units, which the host reads and writes big-endian.
};

constexpr UnicodeCharSet kUnicodeCharSets[] = {
    {"utf-8", UnicodeFormat::kUtf8, false},
    {"utf-16", UnicodeFormat::kBigEndian, false},
    {"utf-16BE", UnicodeFormat::kBigEndian, false},
    {"utf-16LE", UnicodeFormat::kBigEndian, true},
};

struct ScriptCharSet {
  std::string_view name;
  HostScript script;
};

constexpr ScriptCharSet kScriptCharSets[] = {
    {"US-ASCII", HostScript::kRoman},
    {"Shift-JIS", HostScript::kJapanese},
    {"Big5", HostScript::kTraditionalChinese},
    {"BigFive", HostScript::kTraditionalChinese},
    {"UHC", HostScript::kKorean},
    {"arabic", HostScript::kArabic},
    {"hebrew", HostScript::kHebrew},
    {"greek", HostScript::kGreek},
    {"cyrillic", HostScript::kCyrillic},
    {"rightLeft", HostScript::kRightLeft},
    {"devanagari", HostScript::kDevanagari},
    {"gurmukhi", HostScript::kGurmukhi},
    {"gujarati", HostScript::kGujarati},
    {"oriya", HostScript::kOriya},
    {"bengali", HostScript::kBengali},
    {"tamil", HostScript::kTamil},
    {"telugu", HostScript::kTelugu},
    {"kannada", HostScript::kKannada},
    {"malayalam", HostScript::kMalayalam},
    {"sinhalese", HostScript::kSinhalese},
    {"burmese", HostScript::kBurmese},
    {"khmer", HostScript::kKhmer},
    {"thai", HostScript::kThai},
    {"laotian", HostScript::kLaotian},
    {"georgian", HostScript::kGeorgian},
    {"armenian", HostScript::kArmenian},
    {"GBK", HostScript::kSimplifiedChinese},
    {"tibetan", HostScript::kTibetan},
    {"mongolian", HostScript::kMongolian},
    {"geez", HostScript::kGeez},
    {"eastEuropeanRoman", HostScript::kEastEuropeanRoman},
    {"vietnamese", HostScript::kVietnamese},
    {"extendedArabic", HostScript::kExtendedArabic},
};

using CharSet = std::variant<std::monostate, UnicodeCharSet, ScriptCharSet>;

CharSet FindCharSet(std::string_view name) {
  for (const UnicodeCharSet& set : kUnicodeCharSets) {
    if (set.name == name) return set;
  }
  for (const ScriptCharSet& set : kScriptCharSets) {
    if (set.name == name) return set;
  }
  return {};
}

// Every whole pair of bytes; a lone last byte stays.
void SwapUnits(std::string& bytes) {
  for (size_t index = 0; index + 1 < bytes.size(); index += 2) {
    std::swap(bytes[index], bytes[index + 1]);
  }
}

std::string ReadAll(QSStm stream) {
  std::string bytes;
  char buffer[kChunkSize];
  while (const size_t count = HostUtility_ReadStream(buffer, 1, sizeof buffer, stream)) {
    bytes.append(buffer, count);
  }
  return bytes;
}

CQSText Decode(std::string bytes, const CharSet& charSet) {
  if (const auto* unicode = std::get_if<UnicodeCharSet>(&charSet)) {
    if (unicode->swapped) SwapUnits(bytes);
    return CQSText::Adopt(
        HostData_TextFromSizedUnicode(bytes.data(), unicode->format, bytes.size()));
  }
  if (const auto* script = std::get_if<ScriptCharSet>(&charSet)) {
    return CQSText::Adopt(
        HostData_TextFromSizedScriptString(bytes.data(), bytes.size(), script->script));
  }
  return CQSText::Adopt(nullptr);
}

// The bytes of the text, without a terminator; nothing when the text cannot be encoded so.
std::optional<std::string> Encode(const CQSText& text, const CharSet& charSet) {
  // From the units themselves, which may hold U+0000.
  if (const auto* unicode = std::get_if<UnicodeCharSet>(&charSet)) {
    const std::u16string units = text.Units();
    std::string bytes;
    switch (unicode->format) {
      case UnicodeFormat::kUtf8:
        bytes = ToUtf8(units);
        break;
      case UnicodeFormat::kBigEndian:
        bytes = MarkedText(units).Bytes().substr(kUnicodeMark.size());
        break;
      case UnicodeFormat::kNative:
        bytes.assign(reinterpret_cast<const char*>(units.data()), 2 * units.size());
        break;
    }
    if (unicode->swapped) SwapUnits(bytes);
    return bytes;
  }
  if (const auto* script = std::get_if<ScriptCharSet>(&charSet)) {
    const HostBlock<char> data(HostData_GetScriptTextCopy(text.get(), script->script));
    if (!data) return std::nullopt;
    return std::string(data.get());
  }
  return std::nullopt;
}

// The parser takes nothing but an object for the stream or the icon, yet null in their place, in
// either form of the arguments, is answered without one.
bool GivesNullFor(const Call& call, const char* name) {
  const TZObject arguments = call.arguments();
  const uint32_t count = TZObjectGetLen(arguments);
  const TZVal value = NewValue(call.context(), 0);
  if (count < 1 || !TZObjectGet(arguments, value, value)) return false;
  if (count == 1 && TZValGetType(value) == TZValType::kObject) {
    const TZObject named = TZValGetObject(value, kTemporary);
    if (std::string_view(TZObjectGetClassName(named)) != "Object" ||
        !TZObjectHasGivenProperty(named, name) ||
        !TZObjectGet(named, NewValue(call.context(), name), value)) {
      return false;
    }
  }
  return TZValGetType(value) == TZValType::kNull;
}

}  // namespace

// A Stream object that holds its own stream gives it up: it is read once.
void QTZUtilStringFromStreamCall(Call& call) {
  if (GivesNullFor(call, "oStream")) return;
  TZObject source = nullptr;
  std::string charSet = kDefaultCharSet;
  call.Parse(Required("oStream", source), Optional("cCharSet", charSet));
  QSBool mustClose = false;
  const QSStm stream = TZObjectToRdQSStm(source, &mustClose);
  std::string bytes;
  {
    const OnExit close([&] {
      IgnoreErrors([&] { HostUtility_CloseStream(stream); });
      if (!mustClose) TZObjectQSStmGotClosed(source);
    });
    bytes = ReadAll(stream);
  }
  const CQSText text = Decode(std::move(bytes), FindCharSet(charSet));
  text.get() ? call.Return(text) : call.Return(nullptr);
}

void QTZUtilStreamFromStringCall(Call& call) {
  CQSText text;
  std::string charSet = kDefaultCharSet;
  call.Parse(Required("cString", text), Optional("cCharSet", charSet));
  const std::optional<std::string> bytes = Encode(text, FindCharSet(charSet));
  if (!bytes) throw ScriptError(TZErrorType::kInvalidArgs);
  const QSStm stream = HostUtility_OpenMemoryStream(bytes->data(), bytes->size());
  call.Return(QSStmToTZObject(call.context(), kTemporary, stream, true));
}

namespace {

// A 16.16 length to whole pixels.
int32_t Pixels(QSFixed length) { return (length + 0x8000) >> 16; }

}  // namespace

// The icon's form drawn at the size that its box shows, as a Stream object of its pixels with the
// properties "width" and "height"; null when the viewer cannot draw it.
void QTZUtilIconStreamFromIconCall(LiveCall& call) {
  call.Return(nullptr);
  if (GivesNullFor(call, "oIcon")) return;
  TZObject object = nullptr;
  call.Parse(Required("oIcon", object));
  const CosObj form = IconObjectOf(object);
  if (HostObjects_GetType(form) != CosType::kStream) throw ScriptError::Type("oIcon");

  QSFixedRect box{};
  PICosGetRect(form, BBox_K, box);
  QSFixedMatrix matrix{};
  PICosGetMatrix(form, Matrix_K, matrix);
  QSFixedRect shown{};
  HostUtility_TransformFixedRect(&shown, &matrix, &box);
  const QVIcon icon = HostShell_IconFromFormXObject(form, Pixels(shown.right - shown.left),
                                                    Pixels(shown.top - shown.bottom));
  if (!icon) return;
  const OnExit release([&] { IgnoreErrors([&] { HostShell_ReleaseIcon(icon); }); });
  int32_t width = 0, height = 0;
  HostShell_GetIconSize(icon, &width, &height);
  const QSStm stream = HostShell_OpenIconDataStream(icon);
  if (!stream) return;
  const TZObject result = QSStmToTZObject(call.context(), kTemporary, stream, true);
  DefineProperty(result, "width", width);
  DefineProperty(result, "height", height);
  call.Return(result);
}
