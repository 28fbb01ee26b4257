// Conversions of engine strings and property keys.
#include "runtime/engine/strings.h"

#include <js/Conversions.h>
#include <js/String.h>

#include <algorithm>

#include "foundation/host_error.h"
#include "foundation/text.h"
#include "runtime/engine/native_call.h"
#include "tezra/unicode.h"

namespace engine {

JSString* NewString(std::u16string_view units) {
  return Sure(JS_NewUCStringCopyN(cx, units.data(), units.size()));
}

std::u16string UnitsOf(JSString* string) {
  std::u16string units(JS_GetStringLength(string), 0);
  Sure(JS_CopyStringChars(cx, mozilla::Range<char16_t>(units.data(), units.size()), string));
  return units;
}

JS::PropertyKey KeyOf(const char* name) { return KeyOf(FromMarkedOrUtf8(TerminatedBytes(name))); }

JS::PropertyKey KeyOf(std::u16string_view name) {
  const JS::RootedString string(cx, NewString(name));
  JS::RootedId id(cx);
  Sure(JS_StringToId(cx, string, &id));
  return id;
}

bool ToUnits(TZContext context, JS::HandleValue value, std::u16string& units) {
  JS::RootedString string(cx);
  if (value.isObject()) {
    NativeCall call(context, NativeCall::Kind::kConversion);
    string = JS::ToString(cx, value);
    if (!call.Finish(string)) return false;
  } else if (!(string = JS::ToString(cx, value))) {
    return false;
  }
  units = UnitsOf(string);
  return true;
}

bool ToKey(TZVal key, JS::MutableHandleId id) {
  if (!key) RaiseHostError(kErrorBadParameter);
  if (!key->value.isObject()) return JS_ValueToId(cx, key->value, id);
  NativeCall call(key->context, NativeCall::Kind::kConversion);
  return call.Finish(JS_ValueToId(cx, key->value, id));
}

std::string PdfNameOf(JSString* string) {
  const std::u16string units = UnitsOf(string);
  const bool isPlain = std::ranges::all_of(units, [](char16_t c) { return c >= ' ' && c <= '~'; });
  if (isPlain) return {units.begin(), units.end()};
  // With the string's own terminator, marked text ends in a zero unit.
  return CQSText(units).PdfText() + '\0';
}

std::string PdfNameOf(JS::PropertyKey id) {
  return id.isInt() ? std::to_string(id.toInt()) : PdfNameOf(id.toString());
}

}  // namespace engine
