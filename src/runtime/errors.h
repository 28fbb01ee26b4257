// Script exceptions: the pending one, and the error objects that procedures throw.
#pragma once

#include <optional>
#include <string>

#include "foundation/host_error.h"
#include "tezra/errors.h"
#include "tezra/script.h"

// Makes the value the pending exception and answers 0, for a procedure to return.
QSBool TZThrow(TZVal value);
bool TZIsExceptionPending(TZContext context);
// Copies the exception, which stays pending; false when there is none.
QSBool TZGetPendingException(TZContext context, TZVal value);
void TZClearPendingException(TZContext context);
// Tells the context's reporters about it, as about an uncaught one, and clears it.
void TZReportPendingException(TZContext context);

// Makes an error of that type pending and answers 0. A datum that is not 0 adds to "extMessage":
//   kRange                                  the parameter's number
//   kType, kMissingArg, kNotSupportedHFT    a name
//   kNumberOfArgs, kInvalidArgs             the count expected
//   kRaise                                  the host error code
//   kGeneral                                a text
//   kHelp                                   the list of _TZArgParseRec
QSBool TZThrowExceptionExVoid(TZObject object, const char* member, void* reserved, TZErrorType type,
                              TZErrorDatum datum);

// Makes an error object, located at the object's member and the current line, without throwing it.
QSBool TZNewException(TZObject object, const char* member, const char* name, const char* message,
                      TZVal result);

// As TZNewException, with "extMessage" also saying, after where it happened, what failed and why.
QSBool NewExplainedException(TZObject object, const char* member, const char* name,
                             const std::string& message, const std::string& reason, TZVal result);

// The host error behind a RaiseError; kNoError for any other object.
QSErrorCode TZErrorGetRaiseCode(TZObject error);

// Thrown by a procedure, or by anything that it calls, to fail with a script error.
class ScriptError {
 public:
  explicit ScriptError(TZErrorType type, TZErrorDatum datum = 0);

  static ScriptError Range(int32_t parameter = 0);
  static ScriptError Type(std::string parameter = {});
  static ScriptError MissingArg(std::string parameter = {});
  static ScriptError NotSupportedHFT(std::string table = {});
  static ScriptError General(std::string text = {});
  // Says what is wrong with the arguments, where the datum of this type would give a count.
  static ScriptError InvalidArgs(std::string explanation);
  static ScriptError NotSupported() { return ScriptError(TZErrorType::kNotSupported); }
  static ScriptError NotAllowed() { return ScriptError(TZErrorType::kNotAllowed); }
  static ScriptError DeadObject() { return ScriptError(TZErrorType::kDeadObject); }
  static ScriptError Raise(QSErrorCode code) { return ScriptError(TZErrorType::kRaise, code); }

  // The same error, whose "extMessage" also says, after what its datum gives, what failed and why.
  ScriptError Because(std::string reason) const;

  // Makes it the pending exception and answers 0.
  QSBool MakePending(TZObject object, const char* member) const;

 private:
  ScriptError(TZErrorType type, std::string text) : type_(type), text_(std::move(text)) {}

  TZErrorType type_;
  TZErrorDatum datum_ = 0;
  std::string text_;
  std::optional<std::string> explanation_;
  std::optional<std::string> reason_;
};

// Thrown to fail with the exception that is already pending. With none, the script ends silently.
struct PendingException {};

// Turns the C++ exception in flight, whatever it is, into the pending one; answers 0.
QSBool TZThrowCurrentException(TZObject object, const char* member) noexcept;
