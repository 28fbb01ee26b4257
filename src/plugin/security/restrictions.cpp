// The restriction tables and the black list. Both are empty, so members make their own tests.
#include "runtime/upcalls.h"

constinit const std::span<const JSSec::Class> SecurityStructs;

bool IsJSPropUnSafe(const char*, const char*) { return false; }

bool JSSec::enforceRestrictions(Class::BaseDocType, const Class::Property&,
                                const Class::Restriction*, TZObject, const char*, TZObject) {
  return false;
}
