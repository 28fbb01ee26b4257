// The members of `identity`: what the host knows about the user, which documents may not see.
#include "objects/app/identity.h"

#include "runtime/members.h"
#include "tezra/host/application.h"

namespace {

using enum IdentityField;

const EventList kMayRead{kBatchExec, kConsoleExec, kAppInit, {"App", "Calculate"}};

template <IdentityField kField>
CQSText GetField(Call& call) {
  call.RequirePrivilege(kMayRead);
  CQSText text;
  HostApplication_GetIdentity(kField, text.get());
  return text;
}

template <IdentityField kField>
void SetField(Call& call, TZVal value) {
  call.RequirePrivilege(kBatchConsoleOrInit);
  HostApplication_SetIdentity(kField, ValueAs<CQSText>(value).get());
}

template <IdentityField kField>
constexpr Member Field(const char* name) {
  return Property<GetField<kField>, SetField<kField>>(name);
}

constexpr Member s_IdentityMap[] = {
    Getter<GetField<kLoginName>>("loginName"),
    Field<kName>("name"),
    Hidden(Field<kFirstName>("firstName")),
    Hidden(Field<kLastName>("lastName")),
    Field<kCorporation>("corporation"),
    Hidden(Field<kDepartment>("department")),
    Hidden(Field<kTitle>("title")),
    Field<kEmail>("email"),
    Hidden(Field<kCorporationAbbreviation>("corpAbbrev")),
};

}  // namespace

void QTZIdentityInit(TZContext context) {
  AddGlobalObject(context, "identity", "Identity", s_IdentityMap);
}
