// The handler that turns a raised host error into an exception.
#include "foundation/host_error.h"

#include <exception>

void miThrowExceptionToHandler() { throw _miExceptionInfo(); }

void RaiseHostError(QSErrorCode code) {
  HostKernel_RaiseError(code);
  std::terminate();  // A host that returns from a raise has broken its contract.
}

QSErrorCode CaughtErrorCode() {
  const QSErrorCode code = HostKernel_GetErrorCode();
  return ErrorNumberOf(code) != 0 ? code : kErrorGeneral;
}
