// HostSuites: the suite layer, through which strings, resources and dialogs are reached.
#pragma once

#include "tezra/host/table.h"
#include "tezra/resources.h"

// A plug-in as the suite layer knows it.
using SuitePluginRef = struct _t_SuitePlugin*;

struct SuiteAccessTable {
  // Stores the suite of exactly that name and version, or null.
  void (*AcquireSuite)(const char* name, int32_t version, const void** suite);
  void (*ReleaseSuite)(const char* name, int32_t version);
};

struct StringSuite {
  static constexpr char kName[] = "KW Access Suite";
  static constexpr int32_t kVersion = 3;

  // The module that the plug-in's strings are read from at present.
  ResourceModule (*GetPluginAccess)(SuitePluginRef plugin);
};

#define TEZRA_TABLE HostSuites
#define TEZRA_OPERATIONS "tezra/host/suites.def"
#include "tezra/host/table.inc"
