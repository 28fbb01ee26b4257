// What each of these plug-ins tells the host at its start: its name and the steps that it takes.
// `plugin_entry.cpp` turns them into the entry that every plug-in has, `PluginMain`, with its
// set-up and handshake.
#pragma once

#include "tezra/types.h"

struct PluginSteps {
  const char* name;
  QSBool (*import)();
  QSBool (*init)() = nullptr;
};

// Each plug-in defines its own.
extern const PluginSteps kPluginSteps;
