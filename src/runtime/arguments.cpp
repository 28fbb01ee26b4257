// The argument parser.
#include "runtime/arguments.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "runtime/context.h"
#include "runtime/errors.h"
#include "runtime/typed_values.h"
#include "tezra/host/document.h"
#include "tezra/numbers.h"

namespace {

// Moves a call's arguments into the variables that a parameter list points at. ParseArguments
// takes them by position, or hands a lone plain object over to ParseNamedArguments, which reads
// them as properties. Both report trouble through Fail and convert values through Convert, except
// that plain numbers and booleans given by position take a shortcut without a value record.
// Afterwards the `filled` flag of a parameter tells the caller whether it was given.
constexpr std::string_view kHelpClass = "Qorvhelp";

enum class Form { kPositional, kNamed };

// A record without a name ends the list; without that closing record the count would run past the
// array.
std::span<_TZArgParseRec> ListOf(_TZArgParseRec* parameters) {
  size_t count = 0;
  while (parameters[count].name) ++count;
  return {parameters, count};
}

// Answers false so that a caller can report and leave in one statement. The datum is stored as a
// bare pointer, so what it points at must outlive the call.
bool Fail(_TZArgParseErrorRec* error, TZErrorType type, const void* datum = nullptr) {
  *error = {type, reinterpret_cast<TZErrorDatum>(datum)};
  return false;
}

// Relies on the order of the enumerators: a new type counts as accepted if it is placed between
// the two ends.
bool IsAccepted(TZArgType type) {
  return type >= TZArgType::kBoolean && type <= TZArgType::kUCString &&
         type != TZArgType::kUndefined;
}

// The destination is untyped, so T has to be the type of the caller's variable; nothing checks it.
template <class T>
bool Put(const _TZArgParseRec& parameter, T value) {
  *static_cast<T*>(parameter.destination) = value;
  return true;
}

// A string that cannot be had is the parameter's fault, whatever a conversion threw.
bool PutText(const _TZArgParseRec& parameter, TZVal value, const char* text) {
  if (!text) TZClearPendingException(TZValGetContext(value));
  return text && Put(parameter, text);
}

// The units themselves, for our own members: a C string would end at a zero unit.
bool PutUnits(const _TZArgParseRec& parameter, TZVal value) {
  std::u16string units;
  if (!TZValGetCheckedUnits(value, parameter.type == TZArgType::kUCString, units)) {
    TZClearPendingException(TZValGetContext(value));
    return false;
  }
  *static_cast<std::u16string*>(parameter.destination) = std::move(units);
  return true;
}

bool PutNumber(const _TZArgParseRec& parameter, double number, Form form) {
  // Given by position, NaN is refused; as a named property it counts as 0.
  if (std::isnan(number)) {
    if (form == Form::kPositional) return false;
    number = 0;
  }
  return parameter.asInteger ? Put(parameter, Saturate(number)) : Put(parameter, number);
}

bool Convert(const _TZArgParseRec& parameter, TZVal value, Form form, TextForm text) {
  const bool isText =
      parameter.type == TZArgType::kString || parameter.type == TZArgType::kUCString;
  if (isText && text == TextForm::kUnits) return PutUnits(parameter, value);
  switch (parameter.type) {
    case TZArgType::kBoolean:
      return Put(parameter, TZValGetBool(value));
    case TZArgType::kNumber: {
      const double number = TZValGetDouble(value);
      // Zero may be a real value or the result of a failed conversion; a pending exception tells
      // the two apart.
      if (number == 0 && TZIsExceptionPending(TZValGetContext(value))) return false;
      return PutNumber(parameter, number, form);
    }
    case TZArgType::kObject:
      return TZValGetType(value) == TZValType::kObject &&
             Put(parameter, TZValGetObject(value, kTemporary));
    case TZArgType::kString:
      return PutText(parameter, value, TZValGetStringValidated(value, kTemporary));
    case TZArgType::kUCString:
      return PutText(parameter, value, TZValGetUCStringValidated(value, kTemporary));
    default:
      return Put(parameter, value);
  }
}

// Reads the property or element `key` of `source` into the parameter.
bool Fill(_TZArgParseRec& parameter, TZObject source, TZVal key, Form form, TextForm text,
          _TZArgParseErrorRec* error) {
  const TZVal value = TZValCreate(TZValGetContext(key), kTemporary);
  parameter.filled = TZObjectGet(source, key, value) && Convert(parameter, value, form, text);
  return parameter.filled || Fail(error, TZErrorType::kType, parameter.name);
}

// A number or a boolean that a call was given, for a parameter of its type, needs no value record
// and runs no script. False when it must be read as a value.
bool FillPlain(_TZArgParseRec& parameter, const ArgumentGlance& argument) {
  using enum ArgumentGlance::Kind;
  if (parameter.type == TZArgType::kNumber && argument.kind == kNumber) {
    parameter.filled = PutNumber(parameter, argument.number, Form::kPositional);
  } else if (parameter.type == TZArgType::kBoolean && argument.kind == kBoolean) {
    // QSBool is named outright because the comparison yields a bool, which need not have the size
    // of the destination.
    parameter.filled = Put<QSBool>(parameter, argument.number != 0);
  } else {
    return false;
  }
  return true;
}

// The first argument, if it is an object.
TZObject LeadingObject(TZContext context, TZObject arguments) {
  const auto glance = GlanceAtArgument(arguments, 0).kind;
  if (glance != ArgumentGlance::Kind::kUnseen && glance != ArgumentGlance::Kind::kObject) {
    return nullptr;
  }
  const TZVal first = NewValue(context, 0);
  const bool isObject = TZObjectGetLen(arguments) > 0 && TZObjectGet(arguments, first, first) &&
                        TZValGetType(first) == TZValType::kObject;
  return isObject ? TZValGetObject(first, kTemporary) : nullptr;
}

// A lone object may hold the named arguments or be the argument itself. It is the argument when
// the first parameter takes any value, or when the list has a single parameter and the object has
// no property of that name. With one object parameter oDoc, {oDoc: x} is read by name and {a: 1}
// by position.
bool HoldsNamedArguments(TZObject object, std::span<const _TZArgParseRec> parameters) {
  return std::string_view(TZObjectGetClassName(object)) == "Object" && !parameters.empty() &&
         parameters[0].type != TZArgType::kValue &&
         (parameters.size() > 1 || TZObjectHasGivenProperty(object, parameters[0].name));
}

}  // namespace

QSBool ParseArguments(_TZArgParseRec* list, TZContext context, TZObject arguments, int32_t* index,
                      _TZArgParseErrorRec* error, TextForm text) {
  _TZArgParseErrorRec unreported{};
  if (!error) error = &unreported;
  if (!list || !context || !arguments || !index) return Fail(error, TZErrorType::kGeneral);
  const TZObject leading = LeadingObject(context, arguments);
  if (leading && TZObjectGetClassName(leading) == kHelpClass) {
    return Fail(error, TZErrorType::kHelp, list);
  }
  const std::span parameters = ListOf(list);
  // A list may serve more than one call, so flags from an earlier one must not show through.
  for (auto& parameter : parameters) parameter.filled = false;

  const uint32_t count = TZObjectGetLen(arguments);
  if (leading && count == 1 && HoldsNamedArguments(leading, parameters)) {
    return ParseNamedArguments(list, context, leading, error, text);
  }
  for (auto& parameter : parameters) {
    // The cast turns a negative index into a huge one, which counts as past the end. The first
    // parameter without an argument settles the outcome, so required ones belong before optional
    // ones.
    if (static_cast<uint32_t>(*index) >= count) {
      return parameter.optional || Fail(error, TZErrorType::kMissingArg, parameter.name);
    }
    const uint32_t position = (*index)++;
    if (!IsAccepted(parameter.type)) return Fail(error, TZErrorType::kGeneral);
    if (FillPlain(parameter, GlanceAtArgument(arguments, position))) {
      if (!parameter.filled) return Fail(error, TZErrorType::kType, parameter.name);
      continue;
    }
    const TZVal key = NewValue(context, position);
    if (!Fill(parameter, arguments, key, Form::kPositional, text, error)) return false;
  }
  return true;
}

// An optional property that is absent leaves its destination untouched, so the caller's initial
// value serves as the default.
QSBool ParseNamedArguments(_TZArgParseRec* list, TZContext context, TZObject object,
                           _TZArgParseErrorRec* error, TextForm text) {
  _TZArgParseErrorRec unreported{};
  if (!error) error = &unreported;
  if (!list || !context || !object) return Fail(error, TZErrorType::kGeneral);
  for (auto& parameter : ListOf(list)) {
    if (IsAccepted(parameter.type) && TZObjectHasGivenProperty(object, parameter.name)) {
      const TZVal name = NewValue(context, parameter.name);
      if (!Fill(parameter, object, name, Form::kNamed, text, error)) return false;
    } else if (!parameter.optional) {
      return Fail(error, TZErrorType::kMissingArg, parameter.name);
    }
  }
  return true;
}

QSBool TZArgParse(_TZArgParseRec* list, TZContext context, TZObject arguments, int32_t* index,
                  _TZArgParseErrorRec* error) {
  return ParseArguments(list, context, arguments, index, error, TextForm::kCString);
}

QSBool TZArgParseObject(_TZArgParseRec* list, TZContext context, TZObject object,
                        _TZArgParseErrorRec* error) {
  return ParseNamedArguments(list, context, object, error, TextForm::kCString);
}

_TZArgParseRec* TZArgFromName(_TZArgParseRec* list, const char* name) {
  if (!list) return nullptr;
  for (auto& parameter : ListOf(list)) {
    if (name && std::string_view(name) == parameter.name) return &parameter;
  }
  return nullptr;
}

// Passing this object as the first argument of a call makes ParseArguments stop with kHelp and the
// parameter list as its datum.
void QTZArgParseInit(TZContext context) {
  const TempScope scope(context);
  DefineProperty(TZContextGetGlobalObject(context), "qorvhelp",
                 NewObject(context, kHelpClass.data()), TZAttributes::kHidden);
}

QSBool QTZArgGetPageRange(PDDoc doc, TZContext context, TZObject arguments, int32_t* index,
                          int32_t* first, int32_t* last, _TZArgParseErrorRec* error) {
  // Static, because a HelpError's datum points to the list after this function has returned.
  static _TZArgParseRec described[] = {{"nStartPage", TZArgType::kNumber, true, true},
                                       {"nEndPage", TZArgType::kNumber, true, true},
                                       {}};
  // Copied so that each call writes destinations and flags into records of its own and not into
  // the shared ones.
  _TZArgParseRec range[] = {described[0], described[1], {}};
  range[0].destination = first;
  range[1].destination = last;
  *first = 0;
  if (!TZArgParse(range, context, arguments, index, error)) {
    // The datum set by TZArgParse points at the local `range`, so a help error is turned to the
    // static list before returning.
    return error->type == TZErrorType::kHelp && Fail(error, TZErrorType::kHelp, described);
  }

  const int32_t count = HostDocument_GetPageCount(doc);
  // For 10 pages, no arguments give 0 to 9, a start of 3 alone gives 3 to 3, an end of 4 given
  // alone by name gives 0 to 4, and 5 with 2 is swapped to 2 to 5. A document without pages fails
  // on nStartPage.
  if (!range[1].filled) *last = range[0].filled ? *first : count - 1;
  if (*first < 0 || *first >= count) return Fail(error, TZErrorType::kType, range[0].name);
  if (*last < 0 || *last >= count) return Fail(error, TZErrorType::kType, range[1].name);
  if (*last < *first) std::swap(*first, *last);
  return true;
}

QSBool QTZArgGetPageNumber(PDDoc doc, TZContext context, TZObject arguments, int32_t* index,
                           int32_t* page) {
  *page = 0;
  // A missing argument means page 0 and is accepted without a look at the page count.
  if (static_cast<uint32_t>(*index) >= TZObjectGetLen(arguments)) return true;
  const TZVal argument = NewValue(context, (*index)++);
  if (!TZObjectGet(arguments, argument, argument)) return false;
  *page = TZValGetInt32(argument);
  return *page >= 0 && *page < HostDocument_GetPageCount(doc);
}
