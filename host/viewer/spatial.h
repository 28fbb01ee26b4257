// The stand-in 3D runtime, as the rest of the host sees it.
#pragma once

#include "tezra/types.h"

namespace host {

// Ends the scenes of a closing document's annotations.
void EndScenesOf(PDDoc doc);

}  // namespace host
