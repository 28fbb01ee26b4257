// Error frames and the messages of error codes.
#include "core/error.h"

#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "core/memory.h"
#include "tezra/host/kernel.h"
#include "tezra/host/progress.h"
#include "tezra/host/utility.h"

namespace host {
namespace {

constexpr std::pair<QSErrorCode, const char*> kMessages[] = {
    {kErrorGeneral, "An internal error occurred."},
    {kErrorOutOfMemory, "Out of memory."},
    {kErrorNoMemory, "Out of memory."},
    {kErrorBadParameter, "Bad parameter."},
    {kErrorNotImplemented, "This operation is not implemented."},
    {kErrorTooManyAtoms, "There are too many names."},
    {kErrorCancelled, "The operation was cancelled."},
};

std::vector<QSErrorHandler> s_frames;
Error s_lastError{kNoError, {}};

std::string GeneralMessage(QSErrorCode code) {
  for (const auto& [known, message] : kMessages) {
    if (known == code) return message;
  }
  char text[32];
  std::snprintf(text, sizeof text, "Error 0x%08X.", static_cast<uint32_t>(code));
  return text;
}

std::string MessageOf(QSErrorCode code) {
  return code == s_lastError.code ? s_lastError.message : GeneralMessage(code);
}

Error Describe(const std::exception& exception) {
  if (dynamic_cast<const std::bad_alloc*>(&exception)) {
    return {kErrorNoMemory, GeneralMessage(kErrorNoMemory)};
  }
  return {kErrorLibrary, exception.what()};
}

[[noreturn]] void ThrowLastError() { throw s_lastError; }

}  // namespace

void Raise(QSErrorCode code, std::string message) {
  s_lastError = {code, message.empty() ? GeneralMessage(code) : std::move(message)};
  if (!s_frames.empty()) s_frames.back()();
  ThrowLastError();
}

void Raise(const std::exception& exception) {
  Error error = Describe(exception);
  Raise(error.code, std::move(error.message));
}

ErrorFrame::ErrorFrame() { s_frames.push_back(ThrowLastError); }

ErrorFrame::~ErrorFrame() { s_frames.pop_back(); }

Error CurrentError() {
  try {
    throw;
  } catch (const Error& error) {
    return error;
  } catch (const CQS::InternalException& exception) {
    return {exception.code, MessageOf(exception.code)};
  } catch (const std::exception& exception) {
    return Describe(exception);
  } catch (...) {
    return {kErrorGeneral, GeneralMessage(kErrorGeneral)};
  }
}

void HostKernel_PushErrorFrame(void*, QSErrorHandler handler) {
  s_frames.push_back(handler ? handler : ThrowLastError);
}

void HostKernel_PopErrorFrame() {
  if (!s_frames.empty()) s_frames.pop_back();
}

QSErrorCode HostKernel_GetErrorCode() { return s_lastError.code; }

// An error that a plug-in passes on keeps its message.
void HostKernel_RaiseError(QSErrorCode code) { Raise(code, MessageOf(code)); }

void HostKernel_RaiseErrorWithMessage(QSErrorCode code, const char* message) {
  Raise(code, message ? message : "");
}

const char* HostUtility_GetErrorString(QSErrorCode code, char* buffer, size_t size) {
  CopyToBuffer(MessageOf(code), buffer, size);
  return buffer;
}

}  // namespace host

void CQS::throwInternalException() {
  const QSErrorCode code = host::HostKernel_GetErrorCode();
  throw InternalException{ErrorNumberOf(code) != 0 ? code : kErrorGeneral};
}
