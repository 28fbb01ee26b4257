// How the CTZ:: wrappers fail: always by throwing a CTZ::Val, with no exception left pending.
//
// It holds what the script threw or else, for the internal exception, an InternalError. Without a
// context or the room to make that error, it has no record.
#pragma once

#include "foundation/host_error.h"
#include "runtime/errors.h"

namespace CTZ {

class Val;

[[noreturn]] void throwInternalException(TZContext context);
[[noreturn]] void throwException(const Val& value);
// Takes the pending exception away and throws it; without one, the internal exception.
[[noreturn]] void throwPendingException(TZContext context);

// The host error behind a RaiseError, and 1 for any other object.
QSErrorCode GetQorvelErrorCodeFromVal(const Val& error);

// Does work with the runtime's own operations, and fails as the wrappers do.
template <class Work>
decltype(auto) Bridged(TZContext context, Work&& work) {
  try {
    const ErrorFrame frame;
    return std::forward<Work>(work)();
  } catch (const PendingException&) {
    throwPendingException(context);
  } catch (const _miExceptionInfo&) {
    throwInternalException(context);
  } catch (const CQS::InternalException&) {
    throwInternalException(context);
  }
}

// Passes on a record that must not be null.
template <class Record>
Record Needed(TZContext context, Record record) {
  if (!record) throwPendingException(context);
  return record;
}

}  // namespace CTZ
