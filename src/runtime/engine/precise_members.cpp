// Registering the procedures of an object, and asking which it has.
#include <unordered_map>

#include "foundation/text.h"
#include "runtime/engine/hooks.h"
#include "runtime/object.h"

using namespace engine;

namespace {

// Members point at these entries, which stay where they are when the map grows. ForgetNames ends
// them all, so no member may use its name after that.
std::unordered_map<std::string, MemberName> s_names;

JS::PropertyKey KeyOfMember(std::string_view name) {
  return KeyOf(CQSText::FromPdfText(name).Units());
}

const MemberName& Intern(std::string_view name) {
  const std::string text(name);
  if (const auto known = s_names.find(text); known != s_names.end()) return known->second;
  return s_names.try_emplace(text, KeyOfMember(name), text).first->second;
}

// Finds the entry for the name or adds an empty one with its row from the class tables, if there
// is one. It installs nothing; the caller fills in the entry and then calls Install or marks it as
// pending.
PreciseMember& OwnMember(TZObject object, std::string_view name) {
  FaceOf(object);
  const MemberName& interned = Intern(name);
  if (PreciseMember* member = FindOwnMember(object, interned.id)) return *member;
  const auto* row = object->scriptClass ? object->scriptClass->FindRow(name) : nullptr;
  return object->members.emplace_back(object, &interned, row);
}

template <class Proc>
void Register(TZObject object, std::string_view name, Proc PreciseMember::*slot, Proc proc) {
  // Those that wait come first, as they were added first.
  InstallPending(object);
  // Only the one slot changes, so setting a getter and then a setter under the same name ends in
  // one property with both.
  PreciseMember& member = OwnMember(object, name);
  member.*slot = proc;
  member.enumerable = true;
  Install(member);
}

template <class Proc>
Proc Inherited(TZObject object, Proc _s_TZObjectRec::*slot) {
  // An object without an anchor has no prototype chain to search, so only its own slot counts.
  if (object->*slot || !object->anchor) return object->*slot;
  const TZObject holder = FindOnChain(FaceOf(object), [&](TZObject other) { return other->*slot; });
  return holder ? holder->*slot : nullptr;
}

}  // namespace

void engine::ForgetNames() { s_names.clear(); }

// Compares property keys and not text, so the key must be made in the same way as those in
// `s_names`.
PreciseMember* engine::FindOwnMember(TZObject object, JS::PropertyKey id) {
  for (PreciseMember& member : object->members) {
    if (member.name->id.get() == id) return &member;
  }
  return nullptr;
}

void engine::Install(PreciseMember& member) {
  const JS::RootedObject backing(cx, BackingOf(member.holder));
  // The functions made below belong to the realm that is current, which has to be that of the
  // object.
  const JSAutoRealm realm(cx, backing);
  const ScopedValue native(isDefiningNatively, true);
  const JS::HandleId id = member.name->id;
  const unsigned attributes = member.enumerable ? JSPROP_ENUMERATE : 0;
  member.displaced = false;
  member.pending = false;
  // A call procedure wins over a getter or setter in the same entry. The property is read-only but
  // not permanent, so that a later Install can replace it.
  if (member.call) {
    const JS::RootedObject method(cx, NewMemberFunction(member, Access::kCall));
    Sure(JS_DefinePropertyById(cx, backing, id, method, attributes | JSPROP_READONLY));
    return;
  }
  const JS::RootedObject getter(cx, NewMemberFunction(member, Access::kRead));
  // A member with only a getter still gets a setter function when FindMember finds a write member
  // for the name, so that its own accessor does not cut off that one. With neither, assignment has
  // no setter to call.
  const bool isWritable = member.set || FindMember(backing, id, Access::kWrite);
  const JS::RootedObject setter(cx,
                                isWritable ? NewMemberFunction(member, Access::kWrite) : nullptr);
  Sure(JS_DefinePropertyById(cx, backing, id, getter, setter, attributes));
}

void engine::InstallPending(TZObject object) {
  if (!object->hasPendingMembers) return;
  for (PreciseMember& member : object->members) {
    if (member.pending) Install(member);
  }
  object->hasPendingMembers = false;
}

void TZObjectSetPreciseGetProc(TZObject object, const char* name, TZGetProc proc) {
  Register(object, TerminatedBytes(name), &PreciseMember::get, proc);
}

void TZObjectSetPreciseSetProc(TZObject object, const char* name, TZSetProc proc) {
  Register(object, TerminatedBytes(name), &PreciseMember::set, proc);
}

void TZObjectSetPreciseCallProc(TZObject object, const char* name, TZCallProc proc) {
  Register(object, TerminatedBytes(name), &PreciseMember::call, proc);
}

// A null procedure leaves the one set earlier in place, so this can add to an entry but not clear
// it. With `onFirstUse` the entry only waits for InstallPending; otherwise those that already wait
// are installed first, which keeps the order in which members were added.
void TZObjectSetPreciseMember(TZObject object, std::string_view name, TZGetProc get, TZSetProc set,
                              TZCallProc call, bool enumerable, bool onFirstUse) {
  PreciseMember& member = OwnMember(object, name);
  if (get) member.get = get;
  if (set) member.set = set;
  if (call) member.call = call;
  member.enumerable = enumerable;
  member.described = true;
  if (onFirstUse) {
    member.pending = true;
    object->hasPendingMembers = true;
  } else {
    InstallPending(object);
    Install(member);
  }
}

QSBool TZObjectDeleteProp(TZObject object, const char* name) {
  const JS::RootedId id(cx, KeyOfMember(TerminatedBytes(name)));
  const JS::RootedObject backing(cx, BackingOf(object));
  if (PreciseMember* member = FindOwnMember(object, id)) {
    *member = {object, member->name, member->row};
  }
  JS::ObjectOpResult result;
  return JS_DeletePropertyById(cx, backing, id, result) && result.ok();
}

void TZObjectMarkGenericProcsDescribed(TZObject object) {
  Materialized(object)->genericProcsDescribed = true;
}

void TZObjectSetGetProc(TZObject object, TZGetProc proc) {
  // Clearing a procedure needs no interception, and it does not undo one that an earlier procedure
  // set up.
  if (proc) Intercept(object);
  object->get = proc;
}

void TZObjectSetSetProc(TZObject object, TZSetProc proc) {
  if (proc) Intercept(object);
  object->set = proc;
}

void TZObjectSetDelProc(TZObject object, TZDelProc proc) { Materialized(object)->del = proc; }

void TZObjectServeEveryName(TZObject object) { Materialized(object)->servesEveryName = true; }

void TZObjectSetDestructProc(TZObject object, TZDestructProc proc) {
  Materialized(object)->destruct = proc;
}

void TZObjectDefineNamesOnFirstLook(TZObject object, TZNamesProc proc) {
  Materialized(object)->defineNames = proc;
}

QSBool TZRegisterPropResolve(TZObject object, TZResolveProc proc, void* data) {
  if (!object) return false;
  Materialized(object)->resolve = proc;
  object->resolveData = data;
  return true;
}

TZSetProc TZObjectGetSetProc(TZObject object) { return Inherited(object, &_s_TZObjectRec::set); }

TZDestructProc TZObjectGetDestructProc(TZObject object) {
  return Inherited(object, &_s_TZObjectRec::destruct);
}

// The most specific answer wins: a method is reported alone, then a getter and setter together,
// and the generic procedures only if the name has none of these. A null name asks about the
// generic ones alone.
int32_t TZIsNative(TZObject object, const char* name) {
  if (!object) return 0;
  if (name) {
    const JS::RootedId id(cx, KeyOfMember(TerminatedBytes(name)));
    const auto has = [&](Access access) { return FindMember(FaceOf(object), id, access); };
    if (has(Access::kCall)) return kNativeMethod;
    const int32_t accessors =
        (has(Access::kRead) ? kNativeGetter : 0) | (has(Access::kWrite) ? kNativeSetter : 0);
    if (accessors) return accessors;
  }
  return (Inherited(object, &_s_TZObjectRec::get) ? kNativeGenericGetter : 0) |
         (TZObjectGetSetProc(object) ? kNativeGenericSetter : 0);
}

QSBool TZIsPreciseProc(TZObject object, const char* name) {
  return (TZIsNative(object, name) & (kNativeMethod | kNativeGetter | kNativeSetter)) != 0;
}
