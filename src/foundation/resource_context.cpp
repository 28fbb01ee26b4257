// Swaps the plug-in's resource access in the suite layer.
#include "foundation/resource_context.h"

#include "foundation/extension.h"
#include "foundation/unix/language.h"

StWDGResourceContext::StWDGResourceContext(ResourceModule module)
    : plugin_(HostSuites_GetPluginRef(gExtensionID)),
      saved_(HostSuites_GetResourceAccess(plugin_)) {
  if (!module) module = mdGetLocaleDependentResourceHandle();
  HostSuites_SetResourceAccess(plugin_, module ? module : gHandle);
}

StWDGResourceContext::~StWDGResourceContext() { HostSuites_SetResourceAccess(plugin_, saved_); }
