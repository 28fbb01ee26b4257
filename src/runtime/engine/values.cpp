// Value records and their conversions.
#include <js/Conversions.h>
#include <js/Date.h>
#include <js/String.h>

#include <algorithm>
#include <cmath>

#include "foundation/host_error.h"
#include "foundation/memory.h"
#include "foundation/text.h"
#include "runtime/engine/native_call.h"
#include "runtime/engine/pool.h"
#include "runtime/engine/strings.h"
#include "runtime/value.h"
#include "tezra/numbers.h"
#include "tezra/unicode.h"

using namespace engine;

namespace {

CFastPool<_s_TZValRec, 511> s_pool;

constexpr std::u16string_view kMarkLookalikes[] = {u"\xFE\xFF", u"\xFF\xFE"};

bool HoldsMarkLookalike(std::u16string_view units) {
  return std::ranges::any_of(kMarkLookalikes,
                             [&](auto pair) { return units.find(pair) != units.npos; });
}

template <class Datum>
TZVal CreateWith(void (*set)(TZVal, Datum), TZContext context, QSBool temporary,
                 std::type_identity_t<Datum> datum) {
  Owned<TZVal, TZValDestroy> value(TZValCreate(context, temporary));
  set(value.get(), datum);
  return value.release();
}

// Other plug-ins' text refuses such a pair anywhere, but at the start of marked text, where it is
// taken for the text's own mark and dropped.
bool ValidatedUnits(TZVal value, bool marked, std::u16string& units) {
  if (!TZValGetUnits(value, units)) return false;
  if (marked && HoldsMarkLookalike(units.substr(0, 2))) units.erase(0, 2);
  return !HoldsMarkLookalike(units);
}

char* HandOut(TZVal value, QSBool temporary, std::string_view bytes) {
  HostBlock<char> block(CopyToBlock(bytes));
  if (temporary) AddTemporary(TZValGetContext(value), Temporary::Kind::kHostBlock, block.get());
  return block.release();
}

bool IsOfClass(TZVal value, js::ESClass wanted) {
  if (!value || !value->value.isObject()) return false;
  const JS::RootedObject object(cx, &value->value.toObject());
  js::ESClass actual = js::ESClass::Other;
  return JS::GetBuiltinClass(cx, object, &actual) && actual == wanted;
}

}  // namespace

TZVal TZValCreate(TZContext context, QSBool temporary) {
  using Lifetime = _s_TZValRec::Lifetime;
  context = LiveContext(context);
  if (!context) RaiseHostError(kErrorBadParameter);
  const TZVal value = s_pool.alloc(context, temporary ? Lifetime::kTemporary : Lifetime::kLasting);
  if (temporary) AddTemporary(context, Temporary::Kind::kValue, value);
  return value;
}

TZVal TZValCreateInt32(TZContext context, QSBool temporary, int32_t number) {
  return CreateWith(TZValSetInt32, context, temporary, number);
}

TZVal TZValCreateUns32(TZContext context, QSBool temporary, uint32_t number) {
  return CreateWith(TZValSetUns32, context, temporary, number);
}

TZVal TZValCreateBoolean(TZContext context, QSBool temporary, QSBool truth) {
  return CreateWith(TZValSetBoolean, context, temporary, truth);
}

TZVal TZValCreateDouble(TZContext context, QSBool temporary, double number) {
  return CreateWith(TZValSetDouble, context, temporary, number);
}

TZVal TZValCreateString(TZContext context, QSBool temporary, const char* text) {
  return CreateWith(TZValSetString, context, temporary, text);
}

TZVal TZValCreateSingleByteUCSString(TZContext context, QSBool temporary, const char* bytes) {
  return CreateWith(TZValSetSingleByteUCSString, context, temporary, bytes);
}

TZVal TZValCreateText(TZContext context, QSBool temporary, QSConstText text) {
  return CreateWith(TZValSetText, context, temporary, text);
}

TZVal TZValCreateObject(TZContext context, QSBool temporary, TZObject object) {
  return CreateWith(TZValSetObject, context, temporary, object);
}

TZVal TZValCreateVal(TZContext context, QSBool temporary, TZVal source) {
  return CreateWith(TZValSetVal, context, temporary, source);
}

void TZValDestroy(TZVal value) {
  if (!value || value->lifetime == _s_TZValRec::Lifetime::kOfOneEntry) return;
  if (value->lifetime == _s_TZValRec::Lifetime::kTemporary) RemoveTemporary(value->context, value);
  s_pool.free(value);
}

TZContext TZValGetContext(TZVal value) { return value ? LiveContext(value->context) : nullptr; }

TZValType TZValGetType(TZVal value) {
  if (!value || value->value.isUndefined()) return TZValType::kUndefined;
  if (value->value.isNull()) return TZValType::kNull;
  if (value->value.isBoolean()) return TZValType::kBoolean;
  if (value->value.isObject()) return TZValType::kObject;
  return value->value.isNumeric() ? TZValType::kNumber : TZValType::kString;
}

QSBool TZValIsFunction(TZVal value) {
  return value && value->value.isObject() && JS_ObjectIsFunction(&value->value.toObject());
}

double TZValGetDouble(TZVal value) {
  if (!value) return 0;
  if (value->value.isNumber()) return value->value.toNumber();
  NativeCall call(value->context, NativeCall::Kind::kConversion);
  double number = 0;
  return call.Finish(JS::ToNumber(cx, value->value, &number)) ? number : 0;
}

int32_t TZValGetInt32(TZVal value) { return Saturate(TZValGetDouble(value)); }

uint32_t TZValGetUns32(TZVal value) {
  const double number = TZValGetDouble(value);
  return number > 0 ? Saturate<uint32_t>(number) : static_cast<uint32_t>(Saturate(number));
}

QSBool TZValGetBool(TZVal value) {
  if (!value) return false;
  JS::RootedValue primitive(cx, value->value);
  if (IsOfClass(value, js::ESClass::Boolean)) {
    // A Boolean object keeps its value in its first slot; `valueOf` could have been replaced.
    primitive = JS::GetReservedSlot(&primitive.toObject(), 0);
  }
  return JS::ToBoolean(primitive);
}

TZObject TZValGetObject(TZVal value, QSBool temporary) {
  if (!value || value->value.isNullOrUndefined()) return nullptr;
  const TZContext context = TZValGetContext(value);
  if (value->value.isObject()) return Wrap(context, &value->value.toObject(), temporary);
  const ValueRealm realm(context);
  return Wrap(context, Sure(JS::ToObject(cx, value->value)), temporary);
}

bool TZValGetUnits(TZVal value, std::u16string& units) {
  return value && ToUnits(value->context, value->value, units);
}

QSText TZValGetText(TZVal value) {
  std::u16string units;
  return TZValGetUnits(value, units) ? CQSText(units).release() : nullptr;
}

char* TZValGetString(TZVal value, QSBool temporary) {
  std::u16string units;
  return TZValGetUnits(value, units) ? HandOut(value, temporary, ToUtf8(units)) : nullptr;
}

char* TZValGetUCString(TZVal value, QSBool temporary) {
  std::u16string units;
  if (!TZValGetUnits(value, units)) return nullptr;
  return HandOut(value, temporary, MarkedText(units).Bytes());
}

bool TZValGetCheckedUnits(TZVal value, bool marked, std::u16string& units) {
  if (!TZValGetUnits(value, units)) return false;
  // Text as bytes is marked by its first two alone, so a pair further on is two letters.
  if (!HoldsMarkLookalike(units.substr(0, 2))) return true;
  if (marked) units.erase(0, 2);
  return marked;
}

char* TZValGetStringValidated(TZVal value, QSBool temporary) {
  std::u16string units;
  if (!ValidatedUnits(value, false, units)) return nullptr;
  return HandOut(value, temporary, ToUtf8(units));
}

char* TZValGetUCStringValidated(TZVal value, QSBool temporary) {
  std::u16string units;
  if (!ValidatedUnits(value, true, units)) return nullptr;
  return HandOut(value, temporary, MarkedText(units).Bytes());
}

char16_t* TZValGetPlatformUCSString(TZVal value, QSBool temporary) {
  return TZValGetStringStream(value, temporary, nullptr);
}

char16_t* TZValGetStringStream(TZVal value, QSBool temporary, size_t* count) {
  std::u16string units;
  const bool converted = TZValGetUnits(value, units);
  if (count) *count = units.size();
  if (!converted) return nullptr;
  const std::string_view bytes(reinterpret_cast<const char*>(units.data()), 2 * units.size());
  return reinterpret_cast<char16_t*>(HandOut(value, temporary, bytes));
}

void TZValSetInt32(TZVal value, int32_t number) { value->value.setInt32(number); }

void TZValSetUns32(TZVal value, uint32_t number) { value->value.setNumber(number); }

void TZValSetBoolean(TZVal value, QSBool truth) { value->value.setBoolean(truth > 0); }

void TZValSetDouble(TZVal value, double number) { value->value = JS_NumberValue(number); }

void TZValSetUnits(TZVal value, std::u16string_view units) {
  value->value.setString(NewString(units));
}

void TZValSetUtf8(TZVal value, std::string_view text) { TZValSetUnits(value, FromUtf8(text)); }

void TZValSetString(TZVal value, const char* text) {
  if (!text || text[0] != '\xFF' || text[1] != '\xFE') {
    return TZValSetUnits(value, FromMarkedOrUtf8(TerminatedBytes(text)));
  }
  std::u16string units;
  for (auto* unit = reinterpret_cast<const unsigned char*>(text) + 2; unit[0] || unit[1];
       unit += 2) {
    units += static_cast<char16_t>(unit[1] << 8 | unit[0]);
  }
  TZValSetUnits(value, units);
}

void TZValSetSingleByteUCSString(TZVal value, const char* bytes) {
  TZValSetUnits(value, FromLatin1(bytes ? std::string_view(bytes) : std::string_view()));
}

void TZValSetPlatformUCSString(TZVal value, const char16_t* units) {
  TZValSetUnits(value, units ? units : u"");
}

void TZValSetStringStream(TZVal value, const char16_t* units, size_t count) {
  TZValSetUnits(value, {units, count});
}

void TZValSetText(TZVal value, QSConstText text) {
  text ? TZValSetUnits(value, TextUnits(text)) : TZValSetNull(value);
}

void TZValSetObject(TZVal value, TZObject object) {
  value->value.setObjectOrNull(object ? FaceOf(object) : nullptr);
}

void TZValSetUndefined(TZVal value) { value->value.setUndefined(); }

void TZValSetNull(TZVal value) { value->value.setNull(); }

void TZValSetVal(TZVal value, TZVal source) {
  value->value = source ? source->value.get() : JS::UndefinedValue();
}

void TZValSetDate(TZVal value, double milliseconds) {
  const ValueRealm realm(value->context);
  value->value.setObject(*Sure(JS::NewDateObject(cx, JS::TimeClip(milliseconds))));
}

double TZValGetDate(TZVal value) {
  double milliseconds = NAN;
  if (!IsOfClass(value, js::ESClass::Date)) return milliseconds;
  const JS::RootedObject date(cx, &value->value.toObject());
  Sure(js::DateGetMsecSinceEpoch(cx, date, &milliseconds));
  return milliseconds;
}
