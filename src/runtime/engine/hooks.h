// Where the engine enters native code: the classes of our objects and the natives of their members.
#pragma once

#include "foundation/host_error.h"
#include "runtime/context.h"
#include "runtime/engine/engine.h"
#include "runtime/engine/records.h"
#include "runtime/engine/strings.h"
#include "runtime/errors.h"
#include "runtime/members.h"
#include "tezra/owned.h"

namespace engine {

// The engine classes of ordinary objects and of top-level scopes, whatever their script class.
extern const JSClass kObjectClass;
extern const JSClass kScopeClass;

// The call of the innermost native that is ours, or null.
inline const JS::CallArgs* runningNative = nullptr;
// Whether the engine is below us on the stack.
inline bool isEntered = false;

// Does the work of one entry from the engine, in a temporary scope and a host error frame. Nothing
// escapes: what is thrown becomes a script error of that object's member. A stop asked for while
// it worked, as while a member waited for the person, ends the script there, whatever it answers.
template <class Work>
bool Enter(const TZObject& object, const char* member, Work&& work) noexcept {
  if (housekeepingDue) Housekeep();
  bool done = false;
  {
    const ScopedValue entered(isEntered, true);
    try {
      const ErrorFrame frame;
      const TempScope scope(object->context);
      done = work(LiveContext(object->context)) && !JS_IsExceptionPending(cx);
    } catch (...) {
      done = TZThrowCurrentException(object, member);
    }
  }
  return !StopsOnReturn() && done;
}

// The same for a name that comes from the script, which must be a string.
template <class Work>
bool EnterNamed(const TZObject& object, JS::HandleId id, Work&& work) noexcept {
  std::string name;
  try {
    const ErrorFrame frame;
    name = PdfNameOf(id.get());
  } catch (...) {
    return TZThrowCurrentException(object, nullptr);
  }
  return Enter(object, name.c_str(),
               [&](TZContext context) { return work(context, name.c_str()); });
}

// A value record for the length of one entry.
struct EntryValue : _s_TZValRec {
  explicit EntryValue(TZContext context, JS::Value initial = JS::UndefinedValue())
      : _s_TZValRec(context, Lifetime::kOfOneEntry, initial) {}
};

// Calls a procedure of the method shape with the arguments of a native, and sets its result.
template <class Proc>
bool CallWithArguments(TZContext context, const JS::CallArgs& args, Proc&& proc) {
  const ScopedValue running(runningNative, &args);
  const LazyArguments arguments(context, args);
  EntryValue result(context);
  if (!proc(arguments, &result)) return false;
  args.rval().set(result.value);
  return true;
}

// precise_members.cpp

void ForgetNames();
PreciseMember* FindOwnMember(TZObject object, JS::PropertyKey id);
// Defines the engine's property for a member.
void Install(PreciseMember& member);
// Defines those of the object's members that wait for a first look-up, in their order.
void InstallPending(TZObject object);
// While set, our own definitions pass the guard against redefining members.
inline bool isDefiningNatively = false;

// The first record on the object or its prototypes that `matches`. Runs no script.
template <class Predicate>
TZObject FindOnChain(JSObject* start, Predicate matches) {
  for (JS::RootedObject object(cx, start); object;) {
    const TZObject record = RecordOf(object);
    if (record && matches(record)) return record;
    if (!JS_GetPrototype(cx, object, &object)) RaiseEngineFailure();
  }
  return nullptr;
}

// hooks.cpp

// A function that runs the member's procedure for that access.
JSObject* NewMemberFunction(PreciseMember& member, Access access);

// The nearest member on the object or its prototypes that has a procedure for that access.
PreciseMember* FindMember(JSObject* object, JS::PropertyKey id, Access access);

// member_check.cpp

struct MemberAccess {
  Access access;
  const char* name;
  TZObject holder;  // Has the procedure.
  TZObject target;  // Is being accessed.
  const JSSec::Class::Property* row;
  bool described;
  TZObject arguments = nullptr;
};

// Asks the black list and the restriction tables. When it refuses, an error is pending.
bool CheckMember(const MemberAccess& access);

// proxy.cpp

bool IsIntercepting(JSObject* object);
// Puts a proxy in front of an ordinary object of a script class, for its generic procedures.
void Intercept(TZObject object);

// generic_procs.cpp

enum class Outcome { kFailed, kHandled, kLeftToEngine };
// Whether the object's generic or delete procedures are told the name. Symbols never are, nor are
// indexes unless the object serves every name. Nor is a name that a zero would cut short, which is
// refused, with an error pending, when the object serves every name.
enum class Telling { kTold, kLeftToEngine, kRefused };
Telling TellingOf(TZObject holder, JS::HandleId id);
// Whether the engine looks the key up by itself, when it converts an object or resolves a promise.
bool IsLookedUpByEngine(JS::HandleId id);
Outcome GetGenerically(TZObject holder, JS::HandleValue receiver, JS::HandleId id,
                       JS::MutableHandleValue result);
Outcome SetGenerically(TZObject holder, JS::HandleValue receiver, JS::HandleId id,
                       JS::HandleValue value);
bool EnumerateByClass(TZObject object, JS::MutableHandleIdVector ids);
bool CallByClass(TZObject callee, const JS::CallArgs& args);

// classes.cpp

// Runs a class's construct procedure for `new`.
bool Construct(TZObject object, const JS::CallArgs& args);

}  // namespace engine
