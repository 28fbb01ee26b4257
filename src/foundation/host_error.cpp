// The handler that turns a raised host error into an exception.
#include "foundation/host_error.h"

#include <exception>

#include "tezra/host/utility.h"

void miThrowExceptionToHandler() { throw _miExceptionInfo(); }

void RaiseHostError(QSErrorCode code) {
  HostKernel_RaiseError(code);
  std::terminate();  // A host that returns from a raise has broken its contract.
}

void RaiseHostError(QSErrorCode code, const std::string& message) {
  HostKernel_RaiseErrorWithMessage(code, message.c_str());
  std::terminate();
}

QSErrorCode CaughtErrorCode() {
  const QSErrorCode code = HostKernel_GetErrorCode();
  return ErrorNumberOf(code) != 0 ? code : kErrorGeneral;
}

std::string HostErrorMessage(QSErrorCode code) {
  char message[514];
  return HostUtility_GetErrorString(code, message, sizeof message);
}
