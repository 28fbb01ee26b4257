// Runs the procedures that serve every name of an object or of a class.
#include "runtime/engine/hooks.h"

namespace engine {
namespace {

bool HoldsZero(JSLinearString* name) {
  for (size_t i = 0; i < JS::GetLinearStringLength(name); ++i) {
    if (JS::GetLinearStringCharAt(name, i) == 0) return true;
  }
  return false;
}

// A class's procedure has the last word, while an object's may leave the name to the engine.
Outcome Serve(Access access, TZObject holder, JS::HandleValue receiver, JS::HandleId id,
              JS::MutableHandleValue value) {
  const bool isRead = access == Access::kRead;
  const TZGetProc ofClass = isRead ? holder->scriptClass->get : holder->scriptClass->set;
  const TZGetProc proc = ofClass ? ofClass : isRead ? holder->get : holder->set;
  // On an object that others use, they are never the procedures' to serve, so that nobody's code
  // runs, or gets a promise's functions, where others merely convert or await the object.
  if (!proc || (holder->takesNoMembers && id.isString() && IsLookedUpByEngine(id))) {
    return Outcome::kLeftToEngine;
  }
  const Telling telling = TellingOf(holder, id);
  if (telling != Telling::kTold) {
    return telling == Telling::kRefused ? Outcome::kFailed : Outcome::kLeftToEngine;
  }

  // An assignment to a method does reach the procedure, which may want to refuse it aloud.
  const PreciseMember* member = FindOwnMember(holder, id);
  if (member && (member->get || member->set || (isRead && member->call))) {
    return Outcome::kLeftToEngine;
  }

  bool handled = false;
  TZObject self = holder;
  const bool succeeded = EnterNamed(self, id, [&](TZContext context, const char* name) {
    if (receiver.isObject()) self = Wrap(context, &receiver.toObject(), kTemporary);
    const auto* row = holder->scriptClass->FindRow(name);
    if (!CheckMember({access, name, holder, self, row, holder->genericProcsDescribed}))
      return false;
    EntryValue record(context, value);
    handled = proc(self, name, &record);
    value.set(record.value);
    return handled || !ofClass;
  });
  return !succeeded ? Outcome::kFailed : handled ? Outcome::kHandled : Outcome::kLeftToEngine;
}

// The engine looks up every symbol of its own that way, and these names.
constexpr const char* kNamesLookedUpByEngine[] = {"toString", "valueOf", "toLocaleString", "toJSON",
                                                  "then"};

}  // namespace

bool IsLookedUpByEngine(JS::HandleId id) {
  if (id.isSymbol()) return true;
  if (!id.isString()) return false;
  for (const char* name : kNamesLookedUpByEngine) {
    if (JS_LinearStringEqualsAscii(id.toLinearString(), name)) return true;
  }
  return false;
}

Telling TellingOf(TZObject holder, JS::HandleId id) {
  if (id.isInt()) return holder->servesEveryName ? Telling::kTold : Telling::kLeftToEngine;
  if (!id.isString()) return Telling::kLeftToEngine;
  if (!HoldsZero(id.toLinearString())) return Telling::kTold;
  if (!holder->servesEveryName) return Telling::kLeftToEngine;
  ScriptError::NotAllowed().MakePending(holder, nullptr);
  return Telling::kRefused;
}

Outcome GetGenerically(TZObject holder, JS::HandleValue receiver, JS::HandleId id,
                       JS::MutableHandleValue result) {
  result.setUndefined();
  return Serve(Access::kRead, holder, receiver, id, result);
}

Outcome SetGenerically(TZObject holder, JS::HandleValue receiver, JS::HandleId id,
                       JS::HandleValue value) {
  JS::RootedValue stored(cx, value);
  const Outcome outcome = Serve(Access::kWrite, holder, receiver, id, &stored);
  if (outcome != Outcome::kHandled) return outcome;

  // The object gains the name, so that it is enumerated. It does not gain a value that has a get
  // procedure to guard it, which a property descriptor would give away.
  if (holder->get || holder->scriptClass->get) stored.setUndefined();
  const JS::RootedObject backing(cx, holder->anchor);
  const JS::Rooted<JS::PropertyDescriptor> property(
      cx, JS::PropertyDescriptor::Data(stored, JSPROP_ENUMERATE));
  JS::ObjectOpResult ignored;
  const ScopedValue native(isDefiningNatively, true);
  const bool kept =
      FindOwnMember(holder, id) || JS_DefinePropertyById(cx, backing, id, property, ignored);
  return kept ? Outcome::kHandled : Outcome::kFailed;
}

bool EnumerateByClass(TZObject object, JS::MutableHandleIdVector ids) {
  return Enter(object, nullptr, [&](TZContext context) {
    const TZClassEnumProc proc = object->scriptClass->enumerate;
    intptr_t state = 0;
    EntryValue name(context);
    if (!proc(context, object, TZEnumStep::kStart, &state, &name)) return false;

    JS::RootedId id(cx);
    bool succeeded = true;
    while (succeeded) {
      name.value.setUndefined();
      succeeded = proc(context, object, TZEnumStep::kNext, &state, &name);
      if (!succeeded || name.value.isUndefined()) break;
      succeeded = ToKey(&name, &id) && ids.append(id);
    }
    return proc(context, object, TZEnumStep::kEnd, &state, &name) && succeeded;
  });
}

bool CallByClass(TZObject callee, const JS::CallArgs& args) {
  return Enter(callee, nullptr, [&](TZContext context) {
    JSObject* receiver = args.thisv().isObject() ? &args.thisv().toObject() : nullptr;
    const TZObject self = Wrap(context, receiver, kTemporary);
    return CallWithArguments(context, args, [&](TZObject arguments, TZVal result) {
      return callee->scriptClass->call(self, callee, arguments, result);
    });
  });
}

}  // namespace engine
