// The exceptions of the CTZ:: wrappers.
#include "runtime/cpp/exceptions.h"

#include "runtime/context.h"
#include "runtime/cpp/object.h"

namespace CTZ {

// Uses no wrapper operation, since their failures lead here.
void throwInternalException(TZContext context) {
  // Stays null without a context or when the error value cannot be made; something is thrown even
  // so.
  TZVal error = nullptr;
  if (context) {
    IgnoreErrors([&] {
      const TempScope scope(context);
      const TZObject nowhere = NewObject(context, "???");
      // Lasting, because it must outlive the scope around it; the thrown value then adopts it.
      error = TZValCreate(context, kLasting);
      TZNewException(nowhere, "???", "InternalError", "C++ wrappers failure.", error);
    });
    // Drops what a failed attempt above may have left pending.
    TZClearPendingException(context);
  }
  throw Val(error, /*adopt=*/true);
}

void throwException(const Val& value) { throw value; }

void throwPendingException(TZContext context) {
  // Does not return when it throws, so the code below can count on a pending exception.
  if (!context || !TZIsExceptionPending(context)) throwInternalException(context);
  Val thrown(context);
  TZGetPendingException(context, thrown.get());
  TZClearPendingException(context);
  throw thrown;
}

QSErrorCode GetQorvelErrorCodeFromVal(const Val& error) {
  constexpr QSErrorCode kUnknownError = 1;
  const QSErrorCode code = TZErrorGetRaiseCode(Object(error).get());
  // An error without a code of its own must not read as success, so it becomes 1.
  return code == kNoError ? kUnknownError : code;
}

}  // namespace CTZ
