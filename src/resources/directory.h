// The directory of a module's resources. A language sidecar is directory.cpp with a table of its
// own.
#pragma once

#include <span>
#include <string_view>

#include "tezra/resources.h"

struct ResourceEntry {
  uint32_t id;
  const char* type;
  std::string_view data;
  const char* name = "";
};

std::span<const ResourceEntry> LocalResources();
