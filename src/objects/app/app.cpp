// Puts `app` together.
#include "objects/app/app.h"

#include "objects/app/app_members.h"
#include "runtime/clients.h"
#include "runtime/context.h"
#include "tezra/host/application.h"
#include "tezra/host/capability.h"

namespace {

constexpr char kAppClass[] = "App";

// Each name stands for its place.
constexpr const char* kAlignments[] = {"left", "center", "right", "top", "bottom"};

void AddAppMembers(TZObject app) {
  // One topic a line, in the order of their names.
  // clang-format off
  const MemberList topics[] = {
      kAppAlertMembers,
      kAppDocumentMembers,
      kAppMenuMembers,
      kAppPathMembers,
      kAppPopUpMenuMembers,
      kAppPrintingMembers,
      kAppTimerMembers,
      kAppTrustMembers,
      kAppUrlMembers,
      kAppViewerMembers,
  };
  // clang-format on
  for (const MemberList members : topics) AddMembers(app, members);
  if (gHostCapabilityHFT) AddMembers(app, kAppIntrospectionMembers);
}

TZObject NewConstants(TZContext context) {
  const TZObject align = NewObject(context, "align");
  for (int32_t value = 0; const char* name : kAlignments) {
    DefineProperty(align, name, value++, TZAttributes::kReadOnly);
  }
  const TZObject constants = NewObject(context, "constants");
  DefineProperty(constants, "align", align);
  return constants;
}

}  // namespace

QVDoc RunningWindow() { return HostApplication_DocFromPDDoc(RunningDocument()); }

void QTZSysInit(TZContext context) {
  const TempScope scope(context);
  const TZObject app = AddGlobalObject(context, "app", kAppClass, {});
  AddAppMembers(app);
  DefineProperty(app, "constants", NewConstants(context));

  TZObjectAcquire(app);
  TZObjectSetPrivateData(TZContextGetGlobalObject(context), kAppKey, app);
  TZClientAddTZObject(context, app, kAppClass);
}
