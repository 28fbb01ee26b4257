// Counts the calls into plug-ins that are under way.
#include "core/plugin_call.h"

#include <utility>
#include <vector>

namespace host {
namespace {

int s_depth = 0;
std::vector<std::function<void()>> s_waiting;

}  // namespace

PluginCall::PluginCall() { ++s_depth; }

PluginCall::~PluginCall() {
  if (--s_depth > 0) return;
  for (const auto& work : std::exchange(s_waiting, {})) work();
}

void AfterPluginCalls(std::function<void()> work) {
  const PluginCall call;
  s_waiting.push_back(std::move(work));
}

}  // namespace host
