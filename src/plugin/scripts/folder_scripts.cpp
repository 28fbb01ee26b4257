// Runs the scripts of the JavaScript folders.
#include "runtime/context.h"
#include "runtime/upcalls.h"

void TZLoadScripts(TZContext context, QSFileSys, QSPathName) { TZContextSetScriptsLoaded(context); }
