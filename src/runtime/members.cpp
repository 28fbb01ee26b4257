// The parts of the member layer that are not templates.
#include "runtime/members.h"

#include "foundation/text.h"
#include "runtime/context.h"

// Carries out what members ask of their Call, such as tests, parsing and errors, and installs
// member lists on objects. Failures leave as C++ exceptions: a ScriptError, or PendingException
// once the engine holds the error. RequireAlive sets its flag before testing, and ParseInto reads
// that flag to repeat the test after parsing.
void Call::RequireAlive() {
  mustBeAlive_ = true;
  if (IsDead(self())) throw ScriptError::DeadObject();
}

std::u16string Call::NameUnits() const { return CQSText::FromPdfText(name()).Units(); }

bool Call::IsPrivileged(const TZEventPair* allowed) const {
  return TZIsOperationAllowed(context(), allowed);
}

void Call::RequirePrivilege(const TZEventPair* allowed) const {
  if (!IsPrivileged(allowed)) throw ScriptError::NotAllowed();
}

void Call::RequireMayStoreScriptsIn(PDDoc target) const {
  if (CallingDocument() != target) RequirePrivilege(kBatchOrConsole);
}

ScriptError Call::Failure() const {
  if (invocation_.access == Access::kRead) return ScriptError(TZErrorType::kInvalidGet);
  if (invocation_.access == Access::kWrite) return ScriptError(TZErrorType::kInvalidSet);
  return ScriptError::General();
}

void Call::ThrowNamedError(const char* name, const std::string& message,
                           const std::string& reason) const {
  const TZVal error = TZValCreate(context(), kTemporary);
  // If the error object cannot be made, TZThrow is skipped and PendingException stands for
  // whatever is pending by then.
  if (NewExplainedException(self(), invocation_.name, name, message, reason, error)) {
    TZThrow(error);
  }
  throw PendingException();
}

void Call::ParseInto(_TZArgParseRec* descriptors) {
  int32_t index = 0;
  _TZArgParseErrorRec error{};
  if (!ParseArguments(descriptors, context(), arguments(), &index, &error, TextForm::kUnits)) {
    // The error is made here, while the descriptors that it may point to still exist.
    if (!TZIsExceptionPending(context())) {
      TZThrowExceptionExVoid(self(), invocation_.name, nullptr, error.type, error.datum);
    }
    throw PendingException();
  }
  if (mustBeAlive_) RequireAlive();
}

void AddMembers(TZObject object, MemberList members, MemberSetup setup) {
  const TempScope scope(TZObjectGetContext(object));
  for (const Member& member : members) {
    TZObjectSetPreciseMember(object, member.name, member.get, member.set, member.call,
                             member.enumerable, setup == MemberSetup::kOnFirstUse);
  }
}

void AddGenericProcs(TZObject object, TZGetProc get, TZSetProc set, TZDelProc remove) {
  TZObjectSetGetProc(object, get);
  TZObjectSetSetProc(object, set);
  TZObjectSetDelProc(object, remove);
  TZObjectMarkGenericProcsDescribed(object);
}

TZObject AddGlobalObject(TZContext context, const char* name, const char* className,
                         MemberList members) {
  const TZObject object = NewObject(context, className);
  // Members go on before the object becomes a global property, so scripts cannot reach it by name
  // half set up.
  AddMembers(object, members);
  DefineProperty(TZContextGetGlobalObject(context), name, object);
  return object;
}
