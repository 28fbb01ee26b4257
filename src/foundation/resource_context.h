// Choosing the module that the host reads the plug-in's strings and dialog layouts from.
#pragma once

#include "tezra/host/suites.h"

// Installs a module, by default that of the user's language, until the end of the scope.
class [[nodiscard]] StWDGResourceContext {
 public:
  explicit StWDGResourceContext(ResourceModule module = nullptr);
  StWDGResourceContext(const StWDGResourceContext&) = delete;
  StWDGResourceContext& operator=(const StWDGResourceContext&) = delete;
  ~StWDGResourceContext();

 private:
  SuitePluginRef plugin_;
  ResourceModule saved_;
};
