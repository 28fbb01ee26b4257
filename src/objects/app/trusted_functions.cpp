// Trusted functions, which may open a privileged section even when a document calls them.
#include "objects/app/app_members.h"
#include "runtime/stack.h"

namespace {

constexpr char kTrustedKey[] = "trustedFunc";

bool IsTrustedFunction(TZObject function) { return GetPrivateNumber(function, kTrustedKey); }

void MarkFunction(Call& call, const char* mark) {
  call.RequirePrivilege(kBatchConsoleOrInit);
  TZVal function = nullptr;
  call.Parse(Required("oFunc", function));
  if (!TZValIsFunction(function)) return;
  SetPrivateNumber(ValueAs<TZObject>(function), mark, 1);
  call.Return(function);
}

void QTZAppTrustedFunctionCall(Call& call) { MarkFunction(call, kTrustedKey); }

void QTZAppTrustPropagatorFunctionCall(Call& call) { MarkFunction(call, kTrustPropagatorKey); }

// The caller must be a trusted function, or be reached from one through propagators alone.
bool CanBeginPriv(const Call& call) {
  if (call.IsPrivileged(kInitOrConsole)) return true;
  for (uint32_t depth = 0;; ++depth) {
    QSBool isNative = false;
    const TZObject function =
        TZContextGetExecutingFunctionObject(call.context(), depth, &isNative, kTemporary);
    if (!function) return false;
    if (isNative) continue;
    if (IsTrustedFunction(function)) return true;
    if (!GetPrivateNumber(function, kTrustPropagatorKey)) return false;
  }
}

void QTZAppBeginPrivCall(Call& call) {
  if (!CanBeginPriv(call) || !TZContextBeginPrivFrame(call.context()))
    throw ScriptError::NotAllowed();
}

void QTZAppEndPrivCall(Call& call) {
  if (!CanBeginPriv(call)) throw ScriptError::NotAllowed();
  TZContextEndPrivFrame(call.context());
}

bool QTZAppIsTrustedCall(Call& call) {
  TZObject object = nullptr;
  call.Parse(Required("oObj", object));
  return IsTrustedFunction(object);
}

int32_t QTZAppIsNativeCall(Call& call) {
  TZObject object = nullptr;
  std::optional<std::u16string> name;
  call.Parse(Required("oObj", object), Optional("cProp", name));
  return TZIsNative(object, name ? MarkedText(*name).Terminated() : nullptr);
}

constexpr Member kMembers[] = {
    Method<QTZAppTrustedFunctionCall>("trustedFunction"),
    Method<QTZAppTrustPropagatorFunctionCall>("trustPropagatorFunction"),
    Method<QTZAppBeginPrivCall>("beginPriv"),
    Method<QTZAppEndPrivCall>("endPriv"),
};

constexpr Member kToolMembers[] = {
    Method<QTZAppIsTrustedCall>("isTrusted"),
    Method<QTZAppIsNativeCall>("isNative"),
};

}  // namespace

constinit const MemberList kAppTrustMembers = kMembers;
constinit const MemberList kAppIntrospectionMembers = kToolMembers;
