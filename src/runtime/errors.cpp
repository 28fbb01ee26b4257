// The error objects that procedures throw, and the one place where C++ exceptions become them.
#include "runtime/errors.h"

#include <algorithm>
#include <new>
#include <vector>

#include "foundation/host_error.h"
#include "foundation/local_strings.h"
#include "runtime/context.h"
#include "runtime/cpp/val.h"
#include "runtime/engine/exceptions.h"
#include "runtime/engine/runs.h"
#include "runtime/event.h"
#include "runtime/stack.h"
#include "runtime/typed_values.h"
#include "tezra/unicode.h"

namespace {

struct ErrorKind {
  const char* name;
  StrIDS message;
};

// In the order of TZErrorType.
constexpr ErrorKind kErrorKinds[] = {
    {"RangeError", IDS_JSERROR_INVALIDRANGE},
    {"TypeError", IDS_JSERROR_INVALIDTYPE},
    {"ReferenceError", IDS_JSERROR_REFERENCE},
    {"MissingArgError", IDS_JSERROR_MISSINGARG},
    {"NumberOfArgsError", IDS_JSERROR_INVALID_NUMBERARGS},
    {"InvalidArgsError", IDS_JSERROR_INVALID_ARGS},
    {"InvalidGetError", IDS_JSERROR_INVALIDPROPERTYGET},
    {"InvalidSetError", IDS_JSERROR_INVALIDPROPERTYSET},
    {"OutOfMemoryError", IDS_JSERROR_OUTOFMEMORY},
    {"NotSupportedError", IDS_JSERROR_NOTSUPPORTED},
    {"NotSupportedHFTError", IDS_JSERROR_NOTSUPPORTEDHFT},
    {"NotAllowedError", IDS_JSERROR_NOTALLOWED},
    {"RaiseError", IDS_JSERROR_RAISE},
    {"DeadObjectError", IDS_JSERROR_DEADOBJECT},
    {"GeneralError", IDS_JSERROR_GENERAL},
    {"HelpError", IDS_JSERROR_HELP},
};

// The host's general errors that scripts know under a type of their own.
constexpr std::pair<QSErrorCode, TZErrorType> kGeneralHostErrors[] = {
    {kErrorGeneral, TZErrorType::kGeneral},
    {kErrorNoMemory, TZErrorType::kOutOfMemory},
    {kErrorBadParameter, TZErrorType::kInvalidArgs},
};

// In the order of TZArgType.
constexpr const char* kArgTypeWords[] = {"boolean",   "number", "object", "string",
                                         "undefined", "value",  "string"};

// Holds the host error code of a RaiseError, and the parameter list of a HelpError.
constexpr char kDatumKey[] = "QSRaiseERRORCODE";
constexpr size_t kLongestLocation = 1024;

const ErrorKind& KindOf(TZErrorType type) {
  const auto index = static_cast<size_t>(type);
  return index < std::size(kErrorKinds) ? kErrorKinds[index] : KindOf(TZErrorType::kGeneral);
}

// Fills the "%s" and "%ld" of a localised text. A translation is data, so it never reaches printf.
std::string Filled(StrIDS id, std::initializer_list<std::string_view> inserts) {
  std::string text = LocalText(id);
  size_t place = 0;
  for (const std::string_view insert : inserts) {
    place = std::min(text.find("%s", place), text.find("%ld", place));
    if (place == text.npos) break;
    text.replace(place, text[place + 1] == 's' ? 2 : 3, insert);
    place += insert.size();
  }
  return text;
}

std::span<const _TZArgParseRec> ParametersIn(TZErrorDatum datum) {
  const auto* first = reinterpret_cast<const _TZArgParseRec*>(datum);
  size_t count = 0;
  while (first[count].name) ++count;
  return {first, count};
}

std::string HelpLine(const _TZArgParseRec& parameter) {
  const auto type = static_cast<size_t>(parameter.type);
  const char* word = type < std::size(kArgTypeWords) ? kArgTypeWords[type] : "";
  if (parameter.type == TZArgType::kNumber && parameter.asInteger) word = "integer";
  return Filled(IDS_JSERROR_HELPPARAM, {parameter.optional ? " [" : " ", parameter.name, word,
                                        parameter.optional ? "]" : " "});
}

std::string HostMessage(TZErrorDatum code) {
  return HostErrorMessage(static_cast<QSErrorCode>(code));
}

std::string ExtraMessage(TZErrorType type, TZErrorDatum datum) {
  if (datum == 0) return {};
  const auto number = [&] { return std::to_string(static_cast<int32_t>(datum)); };
  const auto text = [&] {
    return ToUtf8(FromMarkedOrUtf8(TerminatedBytes(reinterpret_cast<const char*>(datum))));
  };
  switch (type) {
    case TZErrorType::kRange:
      return Filled(IDS_JSERROR_PARAMNUM, {number()});
    case TZErrorType::kType:
    case TZErrorType::kMissingArg:
    case TZErrorType::kNotSupportedHFT:
      return Filled(IDS_JSERROR_PARAMNAME, {text()});
    case TZErrorType::kNumberOfArgs:
    case TZErrorType::kInvalidArgs:
      return Filled(IDS_JSERROR_NUMARGS, {number()});
    case TZErrorType::kRaise:
      return LocalText(IDS_JSERROR_INDENT) + HostMessage(datum) + '\n';
    case TZErrorType::kGeneral:
      return text() + '\n';
    case TZErrorType::kHelp: {
      std::string lines;
      for (const auto& parameter : ParametersIn(datum)) lines += HelpLine(parameter);
      return lines;
    }
    default:
      return {};
  }
}

// What the running script is called, after the event that it runs for.
std::string CurrentFileName() {
  const TZObject event = TZEventStackGetTop();
  if (!event) return {};
  if (std::string name = TZObjectGetDataText(event, "fileName", TZDataLookup::kOwn);
      !name.empty()) {
    return name;
  }
  const auto orUnknown = [](const std::string& text) { return text.empty() ? "?" : text; };
  const TZEventPair kind = TZEventGetKind(event);
  return std::string(HostKernel_AtomToString(kind.type)) + ' ' +
         orUnknown(OwnString(event, "targetName")) + ':' +
         orUnknown(HostKernel_AtomToString(kind.name));
}

TZObject NewError(TZObject object, const char* member, const std::string& name,
                  const std::string& message, const std::string& extra, TZAttributes ofExtMessage) {
  const TZContext context = TZObjectGetContext(object);
  const std::string fileName = CurrentFileName();
  const int32_t line = iTZGetExceptionLineNumber(context);
  const std::string location = name + ": " + message + '\n' +
                               (object ? TZObjectGetClassName(object) : "") + '.' +
                               CQSText::FromPdfText(TerminatedBytes(member)).Utf8() + ':' +
                               std::to_string(line) + ':' + fileName + '\n';

  const TZVal value = TZValCreate(context, kTemporary);
  engine::SetToNewError(value, message);
  const auto error = ValueAs<TZObject>(value);
  DefineProperty(error, "name", name);
  DefineProperty(error, "message", message);
  DefineProperty(error, "extMessage", std::string(CutUtf8(location, kLongestLocation)) + extra,
                 ofExtMessage);
  DefineProperty(error, "fileName", fileName, TZAttributes::kReadOnly);
  DefineProperty(error, "lineNumber", line, TZAttributes::kReadOnly);
  return error;
}

QSBool FreeParameterList(TZObject error, const char*, TZObject, TZVal) {
  delete[] GetPrivate<_TZArgParseRec*>(error, kDatumKey);
  return true;
}

void KeepParameterList(TZObject error, std::span<const _TZArgParseRec> parameters) {
  auto* copy = new _TZArgParseRec[parameters.size() + 1]();
  std::ranges::copy(parameters, copy);
  TZObjectSetPrivateData(error, kDatumKey, copy);
  TZObjectSetDestructProc(error, FreeParameterList);
}

// `explanation`, when there is one, takes the place of what the datum would add to "extMessage".
void Throw(TZObject object, const char* member, TZErrorType type, TZErrorDatum datum,
           const std::string* explanation = nullptr) {
  if (type == TZErrorType::kRaise) {
    const auto code = static_cast<QSErrorCode>(datum);
    for (const auto& [general, ownType] : kGeneralHostErrors) {
      if (ErrorSystemOf(code) == ErrorSystem::kGeneral &&
          ErrorNumberOf(code) == ErrorNumberOf(general)) {
        // The host's own words say what failed and why.
        const std::string why = HostMessage(datum);
        return Throw(object, member, ownType, 0, why.empty() ? nullptr : &why);
      }
    }
  }

  const TZContext context = TZObjectGetContext(object);
  const TempScope scope(context);
  const std::string extra = explanation ? *explanation + '\n' : ExtraMessage(type, datum);
  const TZObject error = NewError(object, member, KindOf(type).name,
                                  LocalText(KindOf(type).message), extra, TZAttributes::kReadOnly);
  DefineProperty(error, "number", type);
  if (type == TZErrorType::kRaise) {
    SetPrivateNumber(error, kDatumKey, datum);
    DefineProperty(error, "raiseSystem", ErrorSystemOf(static_cast<QSErrorCode>(datum)));
    DefineProperty(error, "raiseCode", ErrorNumberOf(static_cast<QSErrorCode>(datum)));
  } else if (type == TZErrorType::kHelp && datum != 0) {
    KeepParameterList(error, ParametersIn(datum));
  }
  TZThrow(NewValue(context, error));
}

QSBool MakeErrorPending(TZObject object, const char* member, TZErrorType type, TZErrorDatum datum,
                        const std::string* explanation) {
  TZClearPendingException(nullptr);
  IgnoreErrors([&] { Throw(object, member, type, datum, explanation); });
  // With no room even for the error, the script still fails with one.
  if (!TZIsExceptionPending(nullptr)) engine::ThrowOutOfMemory();
  return false;
}

}  // namespace

QSBool TZThrowExceptionExVoid(TZObject object, const char* member, void*, TZErrorType type,
                              TZErrorDatum datum) {
  return MakeErrorPending(object, member, type, datum, nullptr);
}

QSBool TZNewException(TZObject object, const char* member, const char* name, const char* message,
                      TZVal result) {
  return NewExplainedException(object, member, name ? name : "", message ? message : "", {},
                               result);
}

QSBool NewExplainedException(TZObject object, const char* member, const char* name,
                             const std::string& message, const std::string& reason, TZVal result) {
  bool made = false;
  IgnoreErrors([&] {
    const TempScope scope(TZObjectGetContext(object));
    SetValue(result, NewError(object, member, name, message,
                              reason.empty() ? reason : reason + '\n', TZAttributes::kPlain));
    made = true;
  });
  return made;
}

QSErrorCode TZErrorGetRaiseCode(TZObject error) {
  if (!error || TZObjectGetDestructProc(error) == FreeParameterList) return kNoError;
  return static_cast<QSErrorCode>(GetPrivateNumber(error, kDatumKey));
}

ScriptError::ScriptError(TZErrorType type, TZErrorDatum datum) : type_(type), datum_(datum) {}

ScriptError ScriptError::Range(int32_t parameter) {
  return ScriptError(TZErrorType::kRange, parameter);
}

ScriptError ScriptError::Type(std::string parameter) {
  return {TZErrorType::kType, std::move(parameter)};
}

ScriptError ScriptError::MissingArg(std::string parameter) {
  return {TZErrorType::kMissingArg, std::move(parameter)};
}

ScriptError ScriptError::NotSupportedHFT(std::string table) {
  return {TZErrorType::kNotSupportedHFT, std::move(table)};
}

ScriptError ScriptError::General(std::string text) {
  return {TZErrorType::kGeneral, std::move(text)};
}

ScriptError ScriptError::InvalidArgs(std::string explanation) {
  ScriptError error(TZErrorType::kInvalidArgs);
  error.explanation_ = std::move(explanation);
  return error;
}

ScriptError ScriptError::Because(std::string reason) const {
  ScriptError error = *this;
  error.reason_ = std::move(reason);
  return error;
}

QSBool ScriptError::MakePending(TZObject object, const char* member) const {
  if (explanation_) return MakeErrorPending(object, member, type_, datum_, &*explanation_);
  const TZErrorDatum datum = text_.empty() ? datum_ : reinterpret_cast<TZErrorDatum>(text_.c_str());
  if (reason_) {
    std::string extra = ExtraMessage(type_, datum);
    if (!extra.empty() && !extra.ends_with('\n')) extra += '\n';
    extra += *reason_;
    return MakeErrorPending(object, member, type_, datum, &extra);
  }
  return TZThrowExceptionExVoid(object, member, nullptr, type_, datum);
}

QSBool TZThrowCurrentException(TZObject object, const char* member) noexcept {
  // An exception would let a script that was stopped go on in its catch block.
  if (engine::IsRunTerminated()) {
    TZClearPendingException(nullptr);
    return false;
  }
  try {
    throw;
  } catch (const PendingException&) {
    return false;
  } catch (const ScriptError& error) {
    return error.MakePending(object, member);
  } catch (const CTZ::Val& thrown) {
    if (thrown.get()) return TZThrow(thrown.get());
    return ScriptError::General().MakePending(object, member);
  } catch (const _miExceptionInfo&) {
    return ScriptError::Raise(CaughtErrorCode()).MakePending(object, member);
  } catch (const CQS::InternalException& error) {
    return ScriptError::Raise(error.code).MakePending(object, member);
  } catch (const std::bad_alloc&) {
    return ScriptError(TZErrorType::kOutOfMemory).MakePending(object, member);
  } catch (...) {
    return ScriptError::General().MakePending(object, member);
  }
}
