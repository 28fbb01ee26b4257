// The check that every access to a native member passes.
#include "runtime/engine/hooks.h"
#include "runtime/engine/native_call.h"
#include "runtime/missing_members.h"
#include "runtime/upcalls.h"
#include "tezra/host/application.h"

namespace engine {
namespace {

// What to do about a member that the tables do not describe. Read once.
struct MissingMemberPolicy {
  bool dump = HostApplication_GetPrefFlag("JSPrefs", "DumpMissingMeshItems", false);
  bool refuse = HostApplication_GetPrefFlag("JSPrefs", "RestrictMissingMeshItems", false);
};

bool CheckMissingMember(const MemberAccess& access) {
  static const MissingMemberPolicy policy;
  if (policy.dump) DumpMissingMember(TZObjectGetClassName(access.holder), access.name);
  return !policy.refuse ||
         ScriptError::General("Missing Mesh Restriction").MakePending(access.target, access.name);
}

const JSSec::Class::Restriction* RestrictionFor(const JSSec::Class::Property& row, Access access) {
  return access == Access::kRead ? row.read : access == Access::kWrite ? row.write : row.call;
}

}  // namespace

bool CheckMember(const MemberAccess& access) {
  const TZObject holder = access.holder;
  if (IsJSPropUnSafe(TZObjectGetClassName(holder), access.name)) {
    return ScriptError::NotAllowed().MakePending(holder, access.name);
  }
  if (!access.row) return access.described || CheckMissingMember(access);

  const auto* restriction = RestrictionFor(*access.row, access.access);
  if (!restriction && (access.access != Access::kCall || access.row->params.empty())) return true;

  // The checker may read the object that it is checking. Script code that it runs may not.
  const bool isCheckersOwnRead = holder->isBeingChecked && access.access == Access::kRead &&
                                 access.target == holder && !IsCalledByScript();
  if (isCheckersOwnRead) return true;

  const ScopedValue checking(holder->isBeingChecked, true);
  return JSSec::enforceRestrictions(holder->scriptClass->security->baseDoc, *access.row,
                                    restriction, access.target, access.name, access.arguments);
}

}  // namespace engine
