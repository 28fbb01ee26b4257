// The black list of members, which is empty.
#include "runtime/upcalls.h"

bool IsJSPropUnSafe(const char*, const char*) { return false; }
