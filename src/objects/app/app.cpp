// Puts `app` together.
#include "objects/app/app.h"

#include "runtime/context.h"
#include "runtime/members.h"

void QTZSysInit(TZContext context) {
  const TZObject app = AddGlobalObject(context, "app", "App", {});
  TZObjectAcquire(app);
  TZObjectSetPrivateData(TZContextGetGlobalObject(context), kAppKey, app);
}
