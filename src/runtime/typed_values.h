// Script values as C++ types, for use inside a procedure.
//
// All that is made here is temporary. Where a value's own code throws, so do these, with
// PendingException. Plain strings are UTF-8.
#pragma once

#include <concepts>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>

#include "foundation/text.h"
#include "runtime/errors.h"
#include "runtime/object.h"
#include "runtime/value.h"

template <class T>
concept Utf8Like = std::convertible_to<const T&, std::string_view> && !std::is_null_pointer_v<T>;

template <class T>
TZVal NewValue(TZContext context, const T& source);

TZObject NewObject(TZContext context, const char* className = "Object");
TZObject NewArray(TZContext context);

// Stores a bool, a number, an enumerator, any string or text, an object, a value, nullptr (null),
// an optional (undefined when empty) or a range of these (an array).
template <class T>
void SetValue(TZVal value, const T& source);

// Defines an own property, without running any setter.
template <class Key, class T>
void DefineProperty(TZObject object, const Key& key, const T& source,
                    TZAttributes attributes = TZAttributes::kPlain) {
  const TZContext context = TZObjectGetContext(object);
  if (!TZObjectDefine(object, NewValue(context, key), NewValue(context, source), attributes)) {
    throw PendingException();
  }
}

template <std::ranges::input_range Range>
TZObject NewArray(TZContext context, const Range& elements) {
  const TZObject array = NewArray(context);
  for (uint32_t index = 0; const auto& element : elements) DefineProperty(array, index++, element);
  return array;
}

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

template <class T>
void SetValue(TZVal value, const T& source) {
  if constexpr (std::same_as<T, bool>) {
    TZValSetBoolean(value, source);
  } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
    TZValSetDouble(value, static_cast<double>(source));
  } else if constexpr (std::is_null_pointer_v<T>) {
    TZValSetNull(value);
  } else if constexpr (Utf8Like<T>) {
    TZValSetUtf8(value, source);
  } else if constexpr (std::convertible_to<const T&, std::u16string_view>) {
    TZValSetUnits(value, source);
  } else if constexpr (std::same_as<T, CQSText>) {
    TZValSetUnits(value, TextUnits(source.get()));
  } else if constexpr (std::convertible_to<const T&, TZObject>) {
    TZValSetObject(value, source);
  } else if constexpr (std::convertible_to<const T&, TZVal>) {
    TZValSetVal(value, source);
  } else if constexpr (kIsOptional<T>) {
    source ? SetValue(value, *source) : TZValSetUndefined(value);
  } else {
    TZValSetObject(value, NewArray(TZValGetContext(value), source));
  }
}

template <class T>
TZVal NewValue(TZContext context, const T& source) {
  const TZVal value = TZValCreate(context, kTemporary);
  SetValue(value, source);
  return value;
}

// Converts as a script would, to bool, int32_t, uint32_t, double, std::string, std::u16string,
// CQSText, TZVal or TZObject (null for null and undefined).
template <class T>
T ValueAs(TZVal value);

// Reads a property as a script would.
template <class T = TZVal, class Key>
T GetProperty(TZObject object, const Key& key) {
  const TZContext context = TZObjectGetContext(object);
  const TZVal value = TZValCreate(context, kTemporary);
  if (!TZObjectGet(object, NewValue(context, key), value)) throw PendingException();
  return ValueAs<T>(value);
}

// The string in an own data property, or else an empty one. Runs no script.
std::string OwnString(TZObject object, const char* name);

// Private data that is a pointer. The key's length is known where it is a constant.
template <class Pointer>
Pointer GetPrivate(TZObject object, std::string_view key) {
  return static_cast<Pointer>(FindPrivateData(object, key));
}

// Private data that is a number or a flag.
inline intptr_t GetPrivateNumber(TZObject object, std::string_view key) {
  return reinterpret_cast<intptr_t>(FindPrivateData(object, key));
}
void SetPrivateNumber(TZObject object, const char* key, intptr_t number);

inline bool IsDead(TZObject object) { return GetPrivateNumber(object, kDeadKey) != 0; }
inline void MarkDead(TZObject object) { SetPrivateNumber(object, kDeadKey, 1); }

// The document of the innermost run; null when it has none or nothing runs.
PDDoc RunningDocument();
// The scope on whose behalf the calling code acts: the document that a document's code was
// written in, whichever document's run called it; else the scope of the innermost run.
TZObject CallingScope();
// That scope's document, if it has one.
PDDoc CallingDocument();
