// Raising and catching errors inside the host.
#pragma once

#include <exception>
#include <optional>
#include <string>

#include "tezra/errors.h"

namespace host {

struct Error {
  QSErrorCode code;
  std::string message;
};

// Passes an error to the innermost frame, or throws Error when there is none. The message replaces
// the code's general one, and should name the file or object and the cause.
[[noreturn]] void Raise(QSErrorCode code, std::string message = {});

// Raises what a library threw.
[[noreturn]] void Raise(const std::exception& exception);

// Raises kErrorBadParameter unless the condition holds.
inline void Require(bool condition, const char* message = "") {
  if (!condition) Raise(kErrorBadParameter, message);
}

// What a handle from a plug-in points to; raises for null.
template <class T>
T& Deref(T* handle) {
  Require(handle != nullptr, "A required argument is null.");
  return *handle;
}

// A frame of the host's own: an error raised inside is thrown as Error.
class ErrorFrame {
 public:
  ErrorFrame();
  ErrorFrame(const ErrorFrame&) = delete;
  ErrorFrame& operator=(const ErrorFrame&) = delete;
  ~ErrorFrame();
};

// Describes the exception in flight, whoever threw it.
Error CurrentError();

// Does the work in a frame and answers the error that ended it, if one did. Nothing escapes, so
// this is the guard for calls into a plug-in and for entries from GTK and GLib.
template <class Work>
std::optional<Error> Try(Work&& work) {
  try {
    const ErrorFrame frame;
    work();
    return std::nullopt;
  } catch (...) {
    return CurrentError();
  }
}

// For the operations that answer an error instead of raising it: the code that ended the work, or
// kNoError. A raised error's message stays to be asked for.
template <class Work>
QSErrorCode ErrorCodeOf(Work&& work) {
  const auto error = Try(work);
  return error ? error->code : kNoError;
}

}  // namespace host
