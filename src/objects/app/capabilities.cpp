// `app.capabilities` and its `viewer`, which other plug-ins fill with what the installation can do.
#include "objects/app/capabilities.h"

#include "runtime/clients.h"
#include "runtime/members.h"

namespace {

constexpr char kCapabilitiesClass[] = "capabilities";
constexpr char kViewerClass[] = "capabilities_viewer";

// Each `app` is announced twice; the second time finds the objects in place.
void AddCapabilities(TZContext context, TZObject app) {
  if (TZObjectHasGivenProperty(app, "capabilities")) return;
  const TZObject capabilities = NewObject(context, kCapabilitiesClass);
  const TZObject viewer = NewObject(context, kViewerClass);
  DefineProperty(capabilities, "viewer", viewer, TZAttributes::kReadOnly);
  DefineProperty(app, "capabilities", capabilities, TZAttributes::kReadOnly);
  TZClientAddTZObject(context, capabilities, kCapabilitiesClass);
  TZClientAddTZObject(context, viewer, kViewerClass);
}

}  // namespace

void ShareCapabilities(TZObject ownApp, TZObject shared) {
  const TZObject capabilities =
      TZObjectGetFromName(TZObjectGetContext(shared), shared, "capabilities");
  if (capabilities) DefineProperty(ownApp, "capabilities", capabilities, TZAttributes::kReadOnly);
}

void QTZCapabilitiesInit() {
  [[maybe_unused]] static const bool registered = TZRegisterClientTZObject(AddCapabilities, "App");
}
