// The objects that a context starts with.
#include <utility>

#include "objects/app/app.h"
#include "objects/app/capabilities.h"
#include "objects/app/console.h"
#include "objects/app/feat.h"
#include "objects/app/global.h"
#include "objects/app/identity.h"
#include "objects/app/util.h"
#include "objects/search/catalog.h"
#include "objects/search/search.h"
#include "plugin/scripts/run_with_event.h"
#include "runtime/arguments.h"
#include "runtime/clients.h"
#include "runtime/context.h"
#include "runtime/object.h"

namespace {

// The global objects to which modules and other plug-ins may add members, and their classes.
constexpr std::pair<const char*, const char*> kAnnouncedObjects[] = {
    {"app", "App"},       {"console", "Console"}, {"util", "Util"},
    {"search", "Search"}, {"catalog", "Catalog"}, {"global", "Global"},
};

}  // namespace

// Works in two passes: the initializers create the objects, then the loop looks them up by name on
// the global object and announces them. An initializer moved below the loop would leave its object
// unannounced.
void QJSInitContextObjects(TZContext context) {
  const TempScope scope(context);
  const TZObject global = TZContextGetGlobalObject(context);
  QTZArgParseInit(context);
  QTZCapabilitiesInit();
  QTZSysInit(context);
  QTZGlobalInit(context, global);
  QTZConsoleInit(context);
  QTZUtilOInit(context);
  QTZSearchInit(context);
  QTZCatalogInit(context);
  QTZEventInit(context);
  QTZIdentityInit(context);
  QTZFeatInit();

  // Lives to the end of the function, so it covers the lookups, the announcements and
  // TZGetStringFastInit.
  const NoEnableJSQuestion quiet;
  for (const auto& [name, className] : kAnnouncedObjects) {
    const TZObject object = TZObjectGetFromName(context, global, name);
    // A name that yields no object is passed over, and the others are still announced.
    if (object) TZClientAddTZObject(context, object, className);
  }
  TZGetStringFastInit(context);
}
