// Makes, restores and ends global variables.
#include "objects/app/global_variables.h"

#include "objects/app/global.h"
#include "runtime/object.h"
#include "runtime/value.h"

namespace {

// What the settings say about variables that have not been restored yet.
ProvenanceMap s_unclaimed;

void ClaimProvenance(const std::string& name, subScription& variable) {
  if (auto stored = s_unclaimed.extract(name)) variable.provenance = std::move(stored.mapped());
}

}  // namespace

subScription* FindGlobalVariable(const std::string& name) {
  const auto entry = s_GlobalVariables.find(name);
  return entry != s_GlobalVariables.end() ? &entry->second : nullptr;
}

subScription& EnsureGlobalVariable(TZContext context, const std::string& name) {
  if (subScription* known = FindGlobalVariable(name)) return *known;
  return s_GlobalVariables[name] = {.value = TZValCreate(context, kLasting)};
}

void DeleteGlobalVariable(const std::string& name) {
  const auto entry = s_GlobalVariables.extract(name);
  if (!entry) return;
  for (const auto& [doc, callback] : entry.mapped().callbacks) TZObjectRelease(callback);
  TZValDestroy(entry.mapped().value);
}

void RestoreGlobalVariable(const std::string& name) {
  subScription* variable = FindGlobalVariable(name);
  if (!variable) return;
  variable->persistent = variable->restored = true;
  ClaimProvenance(name, *variable);
}

void UpdateGlobalSecurityInfo(ProvenanceMap stored) {
  s_unclaimed = std::move(stored);
  for (auto& [name, variable] : s_GlobalVariables) {
    if (variable.restored) ClaimProvenance(name, variable);
  }
}

void QTZGlobalPDDocDidClose(PDDoc doc) {
  for (auto& [name, variable] : s_GlobalVariables) {
    if (const auto entry = variable.callbacks.extract(doc)) TZObjectRelease(entry.mapped());
  }
}
