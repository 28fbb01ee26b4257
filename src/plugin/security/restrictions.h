// The checker of the restriction tables, whose entry is JSSec::enforceRestrictions.
#pragma once

#include "runtime/upcalls.h"

namespace JSSec {

// As an operation: a full save, asked about only when the document has changed.
inline constexpr PermissionOperation kFullSaveIfChanged{129};

// As a default value: the argument must not be given at all.
inline constexpr char kNeverAllowed[] = "***exception***";

}  // namespace JSSec
