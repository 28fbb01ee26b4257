// The platform layer's start and end, and the language of the resources.
#pragma once

#include "tezra/resources.h"

// Loads the sidecar "Tezra.<code>", from the plug-in's own folder, of the language that the
// preferences or else QORV_LANG name. English serves when there is none. Always true.
bool mdCommonInit();
// Contract only: nothing in Tezra calls it.
inline bool mdInit() { return mdCommonInit(); }

// What the layer holds lives as long as the process.
// Contract only: nothing in Tezra calls it.
inline void mdTerm() {}

// The module that localised resources come from; null before mdCommonInit.
ResourceModule mdGetLocaleDependentResourceHandle();
// Contract only: nothing in Tezra calls it.
void mdSetLocaleDependentResourceHandle(ResourceModule module);
