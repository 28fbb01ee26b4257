// Makes, restores and ends global variables.
#include "objects/app/global_variables.h"

#include <chrono>

#include "objects/app/global.h"
#include "plugin/scripts/upcalls.h"
#include "runtime/object.h"
#include "runtime/value.h"

namespace {

// What the settings say about variables that have not been restored yet.
ProvenanceMap s_unclaimed;
size_t s_restoredCount = 0;

// A change that this run made before the settings were read keeps its time.
void ClaimProvenance(const std::string& name, subScription& variable) {
  auto stored = s_unclaimed.extract(name);
  if (!stored) return;
  if (variable.changed) stored.mapped().time = variable.provenance.time;
  variable.provenance = std::move(stored.mapped());
}

}  // namespace

subScription* FindGlobalVariable(const std::string& name) {
  const auto entry = s_GlobalVariables.find(name);
  return entry != s_GlobalVariables.end() ? &entry->second : nullptr;
}

subScription& EnsureGlobalVariable(TZContext context, const std::string& name) {
  if (subScription* known = FindGlobalVariable(name)) return *known;
  subScription& variable = s_GlobalVariables[name];
  variable.value = TZValCreate(context, kLasting);
  return variable;
}

void DeleteGlobalVariable(const std::string& name) {
  const auto entry = s_GlobalVariables.extract(name);
  if (!entry) return;
  for (const auto& [doc, callback] : entry.mapped().callbacks) TZObjectRelease(callback);
  TZValDestroy(entry.mapped().value);
}

void MarkGlobalChanged(subScription& variable) {
  variable.changed = true;
  variable.provenance.time =
      static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count());
}

void RestoreGlobalVariable(const std::string& name) {
  subScription* variable = FindGlobalVariable(name);
  if (!variable) return;
  ++s_restoredCount;
  variable->persistent = variable->restored = true;
  ClaimProvenance(name, *variable);
}

size_t RestoredGlobalVariableCount() { return s_restoredCount; }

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
