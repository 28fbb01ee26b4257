// Calls under an internal event, safe strings and errors with a code.
#include "runtime/safe_calls.h"

#include "foundation/host_error.h"
#include "runtime/context.h"
#include "runtime/event.h"
#include "runtime/typed_values.h"
#include "runtime/upcalls.h"
#include "tezra/unicode.h"

namespace {

// Holds the atom of the string's text, plus 1 since 0 means no data.
constexpr char kSafeStringKey[] = "SafeString";

}  // namespace

// A null document leaves the event without a target, which is how TZObjectSafeCall uses it.
QSBool TZObjectSafeCallWithPDDoc(TZObject object, PDDoc doc, const char* name, TZObject arguments,
                                 TZVal result) {
  // The caller's own frame might not unwind, so an error is passed on once the event is popped.
  QSBool succeeded = false;
  // Locals end in reverse order, so the event is popped while the temporary scope that holds it is
  // still open.
  const QSErrorCode error = CatchHostError([&] {
    const TZContext context = TZObjectGetContext(object);
    const TempScope scope(context);
    const TZObject event = NewEvent(context, kInternalExec);
    if (doc) TZEventSetTarget(event, TZDocObjFromPDDoc(doc));
    const PushedEvent pushed(event);
    succeeded = TZObjectCall(object, name, arguments, result);
  });
  if (error != kNoError) RaiseHostError(error);
  return succeeded;
}

QSBool TZObjectSafeCall(TZObject object, const char* name, TZObject arguments, TZVal result) {
  return TZObjectSafeCallWithPDDoc(object, nullptr, name, arguments, result);
}

// Both kinds of failure, a host error and a call that answers false, end as a null text, and the
// exception is cleared only then.
QSText TZObjectSafeToSource(TZObject object) {
  const TZContext context = TZObjectGetContext(object);
  const QSText source = OrOnHostError<QSText>(nullptr, [&] {
    const TempScope scope(context);
    const TZVal result = TZValCreate(context, kTemporary);
    return TZObjectSafeCall(object, "toSource", nullptr, result) ? TZValGetText(result) : nullptr;
  });
  if (!source) TZClearPendingException(context);
  return source;
}

TZVal TZValCreateSafeString(TZContext context, QSBool temporary, const char* text) {
  // The same UTF-8 form serves the string and the atom, so the later comparison is between like
  // encodings.
  const std::string utf8 = ToUtf8(FromMarkedOrUtf8(TerminatedBytes(text)));
  Owned<TZVal, TZValDestroy> value(TZValCreateString(context, temporary, utf8.c_str()));
  const Owned<TZObject, TZObjectRelease> string(TZValGetObject(value.get(), kLasting));
  const QSAtom atom = HostKernel_AtomFromString(utf8.c_str());
  // An atom of 41 is stored as 42, and TZValIsSafeString subtracts the 1 again.
  SetPrivateNumber(string.get(), kSafeStringKey, static_cast<intptr_t>(atom) + 1);
  // The mark sits on the object, so the value must hold that very object for the mark to be found
  // later.
  TZValSetObject(value.get(), string.get());
  return value.release();
}

QSBool TZValIsSafeString(TZVal value) {
  const Owned<TZObject, TZObjectRelease> object(TZValGetObject(value, kLasting));
  const intptr_t mark = GetPrivateNumber(object.get(), kSafeStringKey);
  std::u16string units;
  // The mark alone does not suffice, because a script may have changed what the object converts
  // to. An unmarked object is refused before any conversion runs.
  return mark != 0 && TZValGetUnits(value, units) &&
         ToUtf8(units) == HostKernel_AtomToString(static_cast<QSAtom>(mark - 1));
}

void QTZUtilCreateJSException(TZObject object, const char* member, const char* message,
                              int32_t code, TZVal result) {
  // On failure the result gets no "errorCode", so callers cannot count on one.
  if (!TZNewException(object, member, "error", message, result)) return;
  const TempScope scope(TZValGetContext(result));
  // The code is stored as text: 5 becomes "5".
  DefineProperty(ValueAs<TZObject>(result), "errorCode", std::to_string(code));
}
