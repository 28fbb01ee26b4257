// The PlugIn objects, and the members of `app` that list them.
#pragma once

// Once, when the application starts.
void QTZPlugInInit();
