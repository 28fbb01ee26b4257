// Script values as C++ types.
#include "runtime/typed_values.h"

#include "runtime/script.h"
#include "runtime/stack.h"
#include "tezra/unicode.h"

namespace {

// The number conversions answer 0 for a failure, which only an object or a symbol can cause.
template <class Number>
Number Checked(TZVal value, Number number) {
  // A true 0 passes because nothing is pending. An exception left over from earlier would be taken
  // for this conversion's, so none may be pending on entry.
  if (number == 0 && TZIsExceptionPending(TZValGetContext(value))) throw PendingException();
  return number;
}

}  // namespace

TZObject NewObject(TZContext context, const char* className) {
  const TZObject object = TZObjectCreate(context, kTemporary, className, nullptr);
  if (!object) throw PendingException();
  return object;
}

TZObject NewArray(TZContext context) { return NewObject(context, "Array"); }

// Numbers and texts throw PendingException when the conversion fails. Booleans and objects come
// back unchecked, so a caller that needs an object must test for null.
template <class T>
T ValueAs(TZVal value) {
  if constexpr (std::same_as<T, bool>) {
    return TZValGetBool(value);
  } else if constexpr (std::same_as<T, int32_t>) {
    return Checked(value, TZValGetInt32(value));
  } else if constexpr (std::same_as<T, uint32_t>) {
    return Checked(value, TZValGetUns32(value));
  } else if constexpr (std::same_as<T, double>) {
    return Checked(value, TZValGetDouble(value));
  } else if constexpr (std::same_as<T, TZObject>) {
    // The reference is temporary, so the object must not be kept beyond the current scope without
    // acquiring it.
    return TZValGetObject(value, kTemporary);
  } else if constexpr (std::same_as<T, TZVal>) {
    return value;
  } else {
    std::u16string units;
    if (!TZValGetUnits(value, units)) throw PendingException();
    if constexpr (std::same_as<T, std::string>) {
      return ToUtf8(units);
    } else {
      return T(std::move(units));
    }
  }
}

// The template's body is in this source file, so other files can link only to the types
// instantiated here.
template bool ValueAs(TZVal);
template int32_t ValueAs(TZVal);
template uint32_t ValueAs(TZVal);
template double ValueAs(TZVal);
template TZObject ValueAs(TZVal);
template TZVal ValueAs(TZVal);
template std::string ValueAs(TZVal);
template std::u16string ValueAs(TZVal);
template CQSText ValueAs(TZVal);

std::string OwnString(TZObject object, const char* name) {
  const TZContext context = TZObjectGetContext(object);
  const TZVal value = TZValCreate(context, kTemporary);
  TZObjectGetOwnData(object, NewValue(context, name), value);
  // Only a real string counts: a property holding 5, an accessor or an absent one gives "", and no
  // script runs to convert it.
  return TZValGetType(value) == TZValType::kString ? ValueAs<std::string>(value) : "";
}

// The number travels in the pointer itself, so 0 reads the same as no data.
void SetPrivateNumber(TZObject object, const char* key, intptr_t number) {
  TZObjectSetPrivateData(object, key, reinterpret_cast<void*>(number));
}

PDDoc RunningDocument() { return GetPrivate<PDDoc>(TZExecGetThis(), kPDDocKey); }

TZObject CallingScope() {
  if (TZIsCalledByDocumentCode()) {
    const TZObject caller = TZGetCallerScope();
    // A caller's scope counts only if it belongs to a document. Otherwise the scope of the
    // innermost run is used, which may be null.
    if (caller && GetPrivate<PDDoc>(caller, kPDDocKey)) return caller;
  }
  return TZExecGetThis();
}

// Differs from RunningDocument when one document's function is called during another's run: this
// gives the function's document.
PDDoc CallingDocument() { return GetPrivate<PDDoc>(CallingScope(), kPDDocKey); }
