// The natives behind precise members, and the class hooks that guard, restore and delete them.
#include "runtime/engine/hooks.h"

#include <js/friend/ErrorMessages.h>

#include "runtime/engine/inspector.h"
#include "runtime/engine/realm.h"

namespace engine {
namespace {

// The reserved slots of a member's function. The first keeps the holder, and so the member, alive.
enum MemberFunctionSlot { kHolderSlot, kMemberSlot };

bool Serves(const PreciseMember& member, Access access) {
  if (access == Access::kCall) return member.call;
  return access == Access::kRead ? member.get != nullptr : member.set != nullptr;
}

// A function may be applied to any object, so the procedure is that object's own for the name.
// Called without an object, it takes the scope that it was made in.
template <Access kAccess>
bool RunMember(TZContext context, PreciseMember& own, TZObject& self, const JS::CallArgs& args) {
  if (!args.thisv().isObject() && !args.thisv().isNullOrUndefined())
    throw ScriptError::Type("this");
  const JS::RootedObject receiver(cx, args.thisv().isObject()
                                          ? &args.thisv().toObject()
                                          : JS::GetNonCCWObjectGlobal(&args.callee()));
  const PreciseMember* member = &own;
  if (receiver != own.holder->anchor || !Serves(own, kAccess)) {
    self = Wrap(context, receiver, kTemporary);
    member = FindMember(receiver, own.name->id, kAccess);
  }
  const char* name = own.name->text.c_str();
  if (!member) {
    args.rval().setUndefined();
    if (Serves(own, kAccess)) throw ScriptError::Type("this");
    return true;
  }

  MemberAccess access{kAccess, name, member->holder, self, member->row, member->described};
  if constexpr (kAccess == Access::kCall) {
    const TZCallProc proc = member->call;
    return CallWithArguments(context, args, [&](TZObject arguments, TZVal result) {
      access.arguments = arguments;
      return CheckMember(access) && proc(self, name, arguments, result);
    });
  } else {
    const TZGetProc proc = kAccess == Access::kRead ? member->get : member->set;
    const ScopedValue running(runningNative, &args);
    EntryValue value(context, kAccess == Access::kRead ? JS::UndefinedValue() : args.get(0).get());
    if (!CheckMember(access) || !proc(self, name, &value)) return false;
    if (member->holder->isShared && value.value.isObject()) {
      ShareHandedOut(&value.value.toObject());
    }
    args.rval().set(value.value);
    return true;
  }
}

template <Access kAccess>
bool MemberNative(JSContext*, unsigned argc, JS::Value* vp) {
  const JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
  auto& member = *static_cast<PreciseMember*>(
      js::GetFunctionNativeReserved(&args.callee(), kMemberSlot).toPrivate());
  TZObject self = member.holder;
  return Enter(self, member.name->text.c_str(),
               [&](TZContext context) { return RunMember<kAccess>(context, member, self, args); });
}

// What others use stays as it is. The shared scope still takes the names that the folder scripts'
// code defines, but none while a document's code is on the stack.
bool RefuseNewMember(TZObject object, JS::HandleObject anchor, JS::HandleId id) {
  if (JS_IsGlobalObject(anchor) && !IsDocumentCodeOnStack()) return true;
  std::string name = "a symbol";
  if (id.isInt()) name = std::to_string(id.toInt());
  if (id.isString()) {
    const JS::UniqueChars text = JS_EncodeStringToUTF8(cx, JS::RootedString(cx, id.toString()));
    if (!text) return false;
    name = text.get();
  }
  JS_ReportErrorNumberUTF8(
      cx, js::GetErrorMessage, nullptr, JSMSG_CANT_DEFINE_PROP_OBJECT_NOT_EXTENSIBLE,
      object->scriptClass ? object->scriptClass->name.c_str() : "Object", name.c_str());
  return false;
}

void Displace(PreciseMember& member) {
  member.displaced = true;
  member.holder->hasDisplacedMembers = true;
}

// The engine calls this for a redefinition too, and removes the property when it fails. Members
// stay configurable, so that they can be deleted, and yet no script can put a value in their place.
bool OnDefine(JSContext*, JS::HandleObject anchor, JS::HandleId id, JS::HandleValue) {
  const TZObject object = isDefiningNatively ? nullptr : OwnRecordOf(anchor);
  PreciseMember* member = object ? FindOwnMember(object, id) : nullptr;
  if (!member && object &&
      (object->takesNoMembers || (object->guardsConversions && IsLookedUpByEngine(id)))) {
    return RefuseNewMember(object, anchor, id);
  }
  if (!member || !(member->get || member->set || member->call)) return true;
  Displace(*member);
  JS_ReportErrorNumberLatin1(cx, js::GetErrorMessage, nullptr, JSMSG_CANT_REDEFINE_PROP,
                             member->name->text.c_str());
  return false;
}

bool OnDelete(JSContext*, JS::HandleObject anchor, JS::HandleId id, JS::ObjectOpResult& result) {
  const TZObject object = OwnRecordOf(anchor);
  if (!object) return result.succeed();
  const TZObject holder = FindOnChain(anchor, [](TZObject other) { return other->del; });
  const Telling telling = holder ? TellingOf(holder, id) : Telling::kLeftToEngine;
  if (telling == Telling::kRefused) return false;
  if (telling == Telling::kLeftToEngine && !id.isString()) return result.succeed();

  return EnterNamed(object, id, [&](TZContext context, const char* name) {
    EntryValue value(context);
    const bool agreed = telling == Telling::kTold && holder->del(object, name, &value);
    if (JS_IsExceptionPending(cx)) return false;
    if (!agreed && FindMember(anchor, id, Access::kCall)) return result.failCantDelete();

    // A member with only a getter is gone until a script tries to put something in its place. One
    // with a setter comes back, out of the enumeration, so that its setter goes on guarding it.
    // The members of what every document shares stay.
    if (PreciseMember* member = FindOwnMember(object, id)) {
      if (object->isShared) return result.failCantDelete();
      member->call = nullptr;
      member->enumerable = false;
      if (member->set) Displace(*member);
    }
    return result.succeed();
  });
}

// Runs the object's procedure for its own names, once.
bool DefineWaitingNames(TZObject object) {
  const auto proc = std::exchange(object->defineNames, nullptr);
  return !proc || Enter(object, nullptr, [&](TZContext) {
    proc(object);
    return true;
  });
}

bool OnResolve(JSContext*, JS::HandleObject anchor, JS::HandleId id, bool* resolved) {
  *resolved = false;
  // Every name that user code uses at the top level asks the document's scope and the shared one
  // for a symbol, so symbols are turned away before anything else.
  if (!id.isString() || isDefiningNatively) return true;
  const TZObject object = OwnRecordOf(anchor);
  if (!object) return true;

  if (object->defineNames) {
    if (!DefineWaitingNames(object)) return false;
    bool defined = false;
    if (!JS_AlreadyHasOwnPropertyById(cx, anchor, id, &defined)) return false;
    if (defined) return *resolved = true;
  }
  if (object->hasPendingMembers) {
    const bool installed = Enter(object, nullptr, [&](TZContext) {
      InstallPending(object);
      return true;
    });
    if (!installed) return false;
    bool defined = false;
    if (!JS_AlreadyHasOwnPropertyById(cx, anchor, id, &defined)) return false;
    if (defined) return *resolved = true;
  }
  if (object->hasDisplacedMembers) {
    if (PreciseMember* member = FindOwnMember(object, id); member && member->displaced) {
      return Enter(object, member->name->text.c_str(), [&](TZContext) {
        Install(*member);
        return *resolved = true;
      });
    }
  }
  if (!object->resolve) return true;
  return EnterNamed(object, id, [&](TZContext, const char* name) {
    *resolved = object->resolve(object, 0, name, nullptr);
    return true;
  });
}

// Lets the compiler cache look-ups that pass an object on their way to its prototype.
bool MayResolve(const JSAtomState&, jsid, JSObject* anchor) {
  const TZObject object = anchor ? OwnRecordOf(anchor) : nullptr;
  return !object || object->resolve || object->hasDisplacedMembers || object->hasPendingMembers ||
         object->defineNames;
}

bool OnEnumerate(JSContext*, JS::HandleObject anchor) {
  const TZObject object = OwnRecordOf(anchor);
  if (!object) return true;
  if (!DefineWaitingNames(object)) return false;
  if (!(object->hasDisplacedMembers || object->hasPendingMembers)) return true;
  return Enter(object, nullptr, [&](TZContext) {
    InstallPending(object);
    for (PreciseMember& member : object->members) {
      if (member.displaced) Install(member);
    }
    object->hasDisplacedMembers = false;
    return true;
  });
}

constexpr JSClassOps ClassOps(JSTraceOp trace) {
  return {.addProperty = OnDefine,
          .delProperty = OnDelete,
          .enumerate = OnEnumerate,
          .resolve = OnResolve,
          .mayResolve = MayResolve,
          .finalize = FinalizeAnchor,
          .trace = trace};
}

constexpr JSClassOps kObjectOps = ClassOps(nullptr);
constexpr JSClassOps kScopeOps = ClassOps(JS_GlobalObjectTraceHook);

}  // namespace

const JSClass kObjectClass{
    .name = "ScriptObject",
    .flags = JSCLASS_HAS_RESERVED_SLOTS(kAnchorSlotCount) | JSCLASS_FOREGROUND_FINALIZE,
    .cOps = &kObjectOps,
    .ext = &kAnchorExtension};

const JSClass kScopeClass{.name = "Scope",
                          .flags = JSCLASS_GLOBAL_FLAGS | JSCLASS_FOREGROUND_FINALIZE,
                          .cOps = &kScopeOps,
                          .ext = &kAnchorExtension};

JSObject* NewMemberFunction(PreciseMember& member, Access access) {
  constexpr JSNative kNatives[] = {MemberNative<Access::kRead>, MemberNative<Access::kWrite>,
                                   MemberNative<Access::kCall>};
  const JSNative native = kNatives[static_cast<int>(access)];
  const JS::PropertyKey id = member.name->id;
  JSObject* function = JS_GetFunctionObject(
      Sure(id.isString() ? js::NewFunctionByIdWithReserved(cx, native, 0, 0, id)
                         : js::NewFunctionWithReserved(cx, native, 0, 0, "")));
  js::SetFunctionNativeReserved(function, kHolderSlot, JS::ObjectValue(*FaceOf(member.holder)));
  js::SetFunctionNativeReserved(function, kMemberSlot, JS::PrivateValue(&member));
  // Whoever calls the member gets what its functions hold.
  const JS::RootedObject frozen(cx, function);
  Sure(JS_FreezeObject(cx, frozen));
  return function;
}

PreciseMember* FindMember(JSObject* object, JS::PropertyKey id, Access access) {
  const JS::RootedId key(cx, id);
  PreciseMember* found = nullptr;
  const auto hasIt = [&](TZObject record) {
    found = FindOwnMember(record, key);
    return found && Serves(*found, access);
  };
  return FindOnChain(object, hasIt) ? found : nullptr;
}

}  // namespace engine
