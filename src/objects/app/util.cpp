// The global object `util`: formatting and conversions for scripts.
#include "objects/app/util.h"

#include "foundation/host_error.h"
#include "foundation/url.h"
#include "objects/app/util_format.h"
#include "objects/app/util_streams.h"
#include "runtime/arguments.h"
#include "runtime/context.h"
#include "runtime/members.h"
#include "runtime/safe_calls.h"

namespace {

// The script function of the folder-level scripts that reads dates.
constexpr char kDateParser[] = "QFParseDateEx";

class ScriptArgument : public PrintfArgument {
 public:
  explicit ScriptArgument(TZVal value) : value_(value) {}
  int32_t AsInteger() const override { return TZValGetInt32(value_); }
  double AsNumber() const override { return TZValGetDouble(value_); }
  std::u16string AsString() const override { return ValueAs<std::u16string>(value_); }

 private:
  TZVal value_;
};

void QTZUtilPrintfCall(Call& call) {
  const uint32_t count = TZObjectGetLen(call.arguments());
  if (count == 0) return;
  const auto format = GetProperty<std::u16string>(call.arguments(), 0u);
  std::vector<ScriptArgument> arguments;
  for (uint32_t index = 1; index < count; ++index) {
    arguments.emplace_back(GetProperty(call.arguments(), index));
  }
  std::vector<const PrintfArgument*> values;
  for (const ScriptArgument& argument : arguments) values.push_back(&argument);
  const auto result = FormatPrintf(format, values);
  if (!result) throw ScriptError(TZErrorType::kInvalidArgs);
  call.Return(*result);
}

std::u16string QTZUtilPrintxCall(Call& call) {
  std::u16string mask, source;
  call.Parse(Required("cFormat", mask), Required("cSource", source));
  return FormatPrintx(mask, source);
}

// Only folder-level scripts know how to read a date; without their parser there is no answer.
void QTZUtilScandCall(Call& call) {
  TZVal format = nullptr, date = nullptr;
  call.Parse(Required("cFormat", format), Required("cDate", date));
  const TZContext context = call.context();
  const TZVal parameters[] = {date, format};
  const TZObject arguments = TZObjectCreateArrayFromTZVals(context, parameters, 2, kTemporary);
  const TZVal result = TZValCreate(context, kTemporary);
  const bool parsed = OrOnHostError(false, [&] {
    return TZObjectSafeCall(TZContextGetGlobalObject(context), kDateParser, arguments, result) != 0;
  });
  if (!parsed) {
    TZClearPendingException(context);
    return call.Return(nullptr);
  }
  call.Return(result);
}

// Characters stand for bytes in Latin-1; one beyond it for "?".
int32_t QTZUtilCharToByteCall(Call& call) {
  std::u16string text;
  call.Parse(Required("cStr", text));
  if (text.empty()) return 0;
  return text[0] < 0x100 ? text[0] : '?';
}

std::u16string QTZUtilByteToCharCall(Call& call) {
  int32_t byte = 0;
  call.Parse(Required("nByte", byte));
  const auto unit = static_cast<char16_t>(byte & 0xFF);
  return unit ? std::u16string(1, unit) : std::u16string();
}

// Older versions kept the bytes of the host encoding one to a unit; runs of such units are decoded
// together, so that the units of one character become that character again.
std::u16string QTZUtilFixOldStringCall(Call& call) {
  std::u16string text;
  call.Parse(Required("cText", text));
  std::u16string fixed;
  std::string bytes;
  for (const char16_t unit : text) {
    if (unit == 0) break;
    if (unit < 0x100) {
      bytes += static_cast<char>(unit);
      continue;
    }
    fixed += FromUtf8(std::exchange(bytes, {}));
    fixed += unit;
  }
  return fixed + FromUtf8(bytes);
}

struct UrlPart {
  const char* name;
  std::string_view UrlParts::*part;
  bool dropsFirst;
};

constexpr UrlPart kUrlParts[] = {
    {"cScheme", &UrlParts::scheme, false},     {"cUser", &UrlParts::user, false},
    {"cPassword", &UrlParts::password, false}, {"cHost", &UrlParts::host, false},
    {"cPath", &UrlParts::path, false},         {"cQuery", &UrlParts::query, true},
    {"cFragment", &UrlParts::fragment, true},
};

constexpr UrlKind kCrackableKinds[] = {UrlKind::kHttp, UrlKind::kHttps, UrlKind::kFtp,
                                       UrlKind::kFile, UrlKind::kSmb};

TZObject QTZUtilCrackURLCall(Call& call) {
  TZVal value = nullptr;
  call.Parse(Required("cURL", value));
  // A value of any type is taken as it stands, so an object of named arguments is read here.
  if (TZObjectGetLen(call.arguments()) == 1 && TZValGetType(value) == TZValType::kObject) {
    _TZArgParseRec named[] = {{"cURL", TZArgType::kValue, false, true, &value}, {}};
    _TZArgParseErrorRec error{};
    if (!TZArgParseObject(named, call.context(), TZValGetObject(value, kTemporary), &error)) {
      if (!TZIsExceptionPending(call.context())) throw ScriptError(error.type, error.datum);
      throw PendingException();
    }
  }
  QSBool singleByte = false;
  const std::string url = TZValGetURL(value, kTemporary, &singleByte);
  UrlParts parts;
  if (CrackUrl(url.c_str(), &parts) != UrlError::kNone ||
      std::ranges::find(kCrackableKinds, parts.kind) == std::end(kCrackableKinds)) {
    throw ScriptError(TZErrorType::kInvalidArgs);
  }
  const TZContext context = call.context();
  const TZObject result = NewObject(context);
  for (const UrlPart& row : kUrlParts) {
    std::string_view text = parts.*row.part;
    if (row.dropsFirst && !text.empty()) text.remove_prefix(1);
    if (text.empty()) continue;
    const std::string part(text);
    const TZVal string = TZValCreateFromURL(context, kTemporary, part.c_str(), singleByte);
    if (!TZObjectDefine(result, NewValue(context, row.name), string, TZAttributes::kPlain)) {
      throw PendingException();
    }
  }
  if (parts.kind != UrlKind::kFile) DefineProperty(result, "nPort", parts.port);
  return result;
}

constexpr Member kUtilMembers[] = {
    Method<QTZUtilPrintfCall>("printf"),
    Method<QTZUtilPrintxCall>("printx"),
    Method<QTZUtilScandCall>("scand"),
    Method<QTZUtilCharToByteCall>("charToByte"),
    Method<QTZUtilByteToCharCall>("byteToChar"),
    Method<QTZUtilFixOldStringCall>("fixOldString"),
    Method<QTZUtilCrackURLCall>("crackURL"),
    Method<QTZUtilStringFromStreamCall>("stringFromStream"),
    Method<QTZUtilStreamFromStringCall>("streamFromString"),
    Method<QTZUtilIconStreamFromIconCall>("iconStreamFromIcon"),
};

}  // namespace

void QTZUtilOInit(TZContext context) { AddGlobalObject(context, "util", "Util", kUtilMembers); }
