// The members of `app`, by topic, and what they share. Each list is defined in its topic's file.
#pragma once

#include "foundation/host_error.h"
#include "runtime/members.h"

extern const MemberList kAppViewerMembers;
extern const MemberList kAppAlertMembers;
extern const MemberList kAppPrintingMembers;
extern const MemberList kAppTrustMembers;
extern const MemberList kAppTimerMembers;
extern const MemberList kAppDocumentMembers;
extern const MemberList kAppPathMembers;
extern const MemberList kAppUrlMembers;
extern const MemberList kAppMenuMembers;
extern const MemberList kAppPopUpMenuMembers;
// Only for a host that has the capability table.
extern const MemberList kAppIntrospectionMembers;

// Runs a menu item by name; Feat objects have it too.
void QTZAppExecMenuItemCall(Call& call);

// The window of the running script's document; null without either.
QVDoc RunningWindow();

// As AccessorProc, but a host error is an InvalidGetError or InvalidSetError.
template <auto kFunction, Access kAccess>
QSBool AppAccessorProc(TZObject self, const char* name, TZVal value) {
  const Invocation invocation{kAccess, self, name, nullptr, value};
  if (CatchHostError([&] { Invoke(kFunction, invocation); })) throw Call(invocation).Failure();
  return true;
}

template <auto kGet>
constexpr Member AppGetter(const char* name) {
  return {.name = name, .get = AppAccessorProc<kGet, Access::kRead>};
}

template <auto kGet, auto kSet>
constexpr Member AppProperty(const char* name) {
  return {name, AppAccessorProc<kGet, Access::kRead>, AppAccessorProc<kSet, Access::kWrite>};
}
