// Atoms as the host's own code uses them.
#pragma once

#include <string_view>

#include "tezra/types.h"

namespace host {

// Made on demand; raises when the table is full.
QSAtom AtomOf(std::string_view text);

// Empty for the null atom. The view stays valid.
std::string_view TextOf(QSAtom atom);

}  // namespace host
