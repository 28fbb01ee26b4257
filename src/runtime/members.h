// The layer that the plug-in's script members are written in.
//
// A member is a function of a Call, or of a class derived from it. It fails by throwing: a
// ScriptError becomes that error and a host error a RaiseError. What it returns is its result.
//
//   int32_t Repeat(Call& call) {
//     call.RequirePrivilege(kBatchOrConsole);
//     std::string text;
//     int32_t count = 1;
//     call.Parse(Required("cText", text), Optional("nCount", count));
//     if (count < 0) throw ScriptError::Type("nCount");
//     ...
//   }
//   void SetMargin(Call& call, double margin);
//
//   constexpr Member kMembers[] = {Method<Repeat>("repeat"), Property<Margin,
//   SetMargin>("margin")}; AddMembers(object, kMembers);
#pragma once

#include <span>

#include "runtime/arguments.h"
#include "runtime/event.h"
#include "runtime/typed_values.h"
#include "tezra/unicode.h"

// How the parser fills a variable of some type: the argument type, and what it stores for that.
template <TZArgType kArgType, class StoredType>
struct ParsedAs {
  static constexpr TZArgType kType = kArgType;
  using Stored = StoredType;
};
template <class T>
struct ArgTraits;
// clang-format off
template <> struct ArgTraits<bool> : ParsedAs<TZArgType::kBoolean, QSBool> {};
template <> struct ArgTraits<int32_t> : ParsedAs<TZArgType::kNumber, int32_t> {};
template <> struct ArgTraits<double> : ParsedAs<TZArgType::kNumber, double> {};
template <> struct ArgTraits<TZObject> : ParsedAs<TZArgType::kObject, TZObject> {};
template <> struct ArgTraits<TZVal> : ParsedAs<TZArgType::kValue, TZVal> {};
template <> struct ArgTraits<std::string> : ParsedAs<TZArgType::kString, std::u16string> {};
template <> struct ArgTraits<std::u16string> : ParsedAs<TZArgType::kUCString, std::u16string> {};
template <> struct ArgTraits<CQSText> : ParsedAs<TZArgType::kUCString, std::u16string> {};
template <class T> struct ArgTraits<std::optional<T>> : ArgTraits<T> {};
// clang-format on

// One parameter of a method and the variable that it fills. When the argument is absent the
// variable keeps its value, so a std::optional tells whether it was given.
template <class T>
class Parameter {
 public:
  Parameter(const char* name, T& variable, bool optional)
      : name_(name), variable_(variable), optional_(optional) {}

  _TZArgParseRec Descriptor() {
    return {name_, Traits::kType, std::same_as<decltype(stored_), int32_t>, optional_, &stored_};
  }

  void Deliver(const _TZArgParseRec& descriptor) {
    if (!descriptor.filled) return;
    if constexpr (Traits::kType == TZArgType::kString) {
      variable_ = ToUtf8(stored_);
    } else if constexpr (Traits::kType != TZArgType::kUCString) {
      variable_ = stored_;
    } else if constexpr (kIsOptional<T>) {
      variable_.emplace(stored_);
    } else {
      variable_ = T(stored_);
    }
  }

 private:
  using Traits = ArgTraits<T>;

  const char* name_;
  T& variable_;
  bool optional_;
  typename Traits::Stored stored_{};
};

template <class T>
Parameter<T> Required(const char* name, T& variable) {
  return {name, variable, false};
}

template <class T>
Parameter<T> Optional(const char* name, T& variable) {
  return {name, variable, true};
}

enum class Access { kRead, kWrite, kCall };

// What a procedure was given.
struct Invocation {
  Access access;
  TZObject self;
  const char* name;
  TZObject arguments;  // Null unless it is a call.
  TZVal value;         // The result, or for a write the new value.
};

class Call {
 public:
  explicit Call(const Invocation& invocation) : invocation_(invocation) {}

  TZObject self() const { return invocation_.self; }
  // The member's name as the engine gave it: PDFDocEncoding, or marked text for other names.
  std::string_view name() const { return TerminatedBytes(invocation_.name); }
  // The same as text, for names that need not be plain.
  std::u16string NameUnits() const;
  TZObject arguments() const { return invocation_.arguments; }
  TZVal value() const { return invocation_.value; }
  TZContext context() const { return TZObjectGetContext(self()); }

  // Throws DeadObjectError, now and again after Parse, since an argument's code can end the object.
  void RequireAlive();

  bool IsPrivileged(const TZEventPair* allowed) const;
  // Throws NotAllowedError.
  void RequirePrivilege(const TZEventPair* allowed) const;
  // A script stored in a document runs as that document's, so only the document's own code, or
  // code with the console's rights, may store one there. Throws NotAllowedError.
  void RequireMayStoreScriptsIn(PDDoc target) const;

  // Fills variables from the arguments, given in order or by name.
  template <class... T>
  void Parse(Parameter<T>... parameters) {
    _TZArgParseRec descriptors[] = {parameters.Descriptor()..., {}};
    ParseInto(descriptors);
    [[maybe_unused]] const _TZArgParseRec* descriptor = descriptors;
    (parameters.Deliver(*descriptor++), ...);
  }

  // For a result of one of several types; see SetValue.
  template <class T>
  void Return(const T& result) {
    SetValue(value(), result);
  }

  // The error of a member that cannot do its work: InvalidGetError, InvalidSetError or
  // GeneralError.
  ScriptError Failure() const;
  // Fails with an error that is of none of the types of ScriptError.
  [[noreturn]] void ThrowNamedError(const char* name, const std::string& message,
                                    const std::string& reason = {}) const;

  // The object's private data, which it needs: null throws Failure().
  template <class Pointer>
  Pointer Private(std::string_view key) const {
    const auto data = GetPrivate<Pointer>(self(), key);
    if (!data) throw Failure();
    return data;
  }

 private:
  void ParseInto(_TZArgParseRec* descriptors);

  Invocation invocation_;
  bool mustBeAlive_ = false;
};

// The call of a member of an object that can die; it starts with the dead test.
class LiveCall : public Call {
 public:
  explicit LiveCall(const Invocation& invocation) : Call(invocation) { RequireAlive(); }
};

// A getter or a method.
template <class Result, class CallType>
void Invoke(Result (*function)(CallType&), const Invocation& invocation) {
  CallType call(invocation);
  if constexpr (std::is_void_v<Result>) {
    function(call);
  } else {
    call.Return(function(call));
  }
}

// A setter, whose value is converted first, since that can run script.
template <class CallType, class T>
void Invoke(void (*function)(CallType&, T), const Invocation& invocation) {
  auto value = ValueAs<std::remove_cvref_t<T>>(invocation.value);
  CallType call(invocation);
  function(call, std::move(value));
}

// The procedure shapes of a member function. What it throws is caught at the engine's hook.
template <auto kFunction, Access kAccess>
QSBool AccessorProc(TZObject self, const char* name, TZVal value) {
  Invoke(kFunction, {kAccess, self, name, nullptr, value});
  return true;
}

template <auto kFunction>
QSBool MethodProc(TZObject self, const char* name, TZObject arguments, TZVal result) {
  Invoke(kFunction, {Access::kCall, self, name, arguments, result});
  return true;
}

struct Member {
  std::string_view name;  // A PDF text string.
  TZGetProc get = nullptr;
  TZSetProc set = nullptr;
  TZCallProc call = nullptr;
  bool enumerable = true;
};

template <auto kGet>
constexpr Member Getter(const char* name) {
  return {.name = name, .get = AccessorProc<kGet, Access::kRead>};
}

template <auto kGet, auto kSet>
constexpr Member Property(const char* name) {
  return {name, AccessorProc<kGet, Access::kRead>, AccessorProc<kSet, Access::kWrite>};
}

template <auto kCall>
constexpr Member Method(const char* name) {
  return {.name = name, .call = MethodProc<kCall>};
}

constexpr Member Hidden(Member member) {
  member.enumerable = false;
  return member;
}

using MemberList = std::span<const Member>;

enum class MemberSetup {
  kNow,
  // When a script first looks at the object, for those that are made in numbers and mostly unused.
  kOnFirstUse,
};
void AddMembers(TZObject object, MemberList members, MemberSetup setup = MemberSetup::kNow);

// Serves all names that are not a member's; see TZObjectSetGetProc. Any may be null.
void AddGenericProcs(TZObject object, TZGetProc get, TZSetProc set, TZDelProc remove = nullptr);

// Makes an object of a script class with these members, as a property of the context's global
// object.
TZObject AddGlobalObject(TZContext context, const char* name, const char* className,
                         MemberList members);
