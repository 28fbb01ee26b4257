// How errors that the host raises reach the plug-in's code.
//
// A raised error unwinds, as an exception, to the innermost frame; a function that merely passes
// errors on needs no frame of its own as long as it holds its resources in guards.
#pragma once

#include <string>
#include <utility>

#include "tezra/host/kernel.h"

// Thrown for an error raised inside an ErrorFrame. The code is asked of the host.
struct _miExceptionInfo {};

[[noreturn]] void miThrowExceptionToHandler();

[[noreturn]] void RaiseHostError(QSErrorCode code);
// The same in these words, which the host reports as they stand.
[[noreturn]] void RaiseHostError(QSErrorCode code, const std::string& message);

class ErrorFrame {
 public:
  ErrorFrame() { HostKernel_PushErrorFrame(nullptr, miThrowExceptionToHandler); }
  ErrorFrame(const ErrorFrame&) = delete;
  ErrorFrame& operator=(const ErrorFrame&) = delete;
  ~ErrorFrame() { HostKernel_PopErrorFrame(); }
};

// The code of the error being handled; never kNoError.
QSErrorCode CaughtErrorCode();

// What the host says of an error code; for the last error raised, its own words, such as the
// system's reason that a file could not be written.
std::string HostErrorMessage(QSErrorCode code);

// Does the work in a frame and answers the code of the host error that ended it, or kNoError.
template <class Work>
QSErrorCode CatchHostError(Work&& work) {
  try {
    const ErrorFrame frame;
    std::forward<Work>(work)();
    return kNoError;
  } catch (const _miExceptionInfo&) {
    return CaughtErrorCode();
  } catch (const CQS::InternalException& exception) {
    return exception.code;
  }
}

// The work's result, or the fallback when a host error ends it.
template <class Result, class Work>
Result OrOnHostError(Result fallback, Work&& work) {
  CatchHostError([&] { fallback = std::forward<Work>(work)(); });
  return fallback;
}

// Does the work with nothing escaping, for destructors and for entries from GTK and GLib.
template <class Work>
void IgnoreErrors(Work&& work) noexcept {
  try {
    const ErrorFrame frame;
    std::forward<Work>(work)();
  } catch (...) {
  }
}

namespace CQS {

// The bridge of the host-data classes: a host error in the work becomes InternalException.
template <class Work>
decltype(auto) Bridged(Work&& work) {
  try {
    const ErrorFrame frame;
    return std::forward<Work>(work)();
  } catch (const _miExceptionInfo&) {
    throwInternalException();
  }
}

}  // namespace CQS
