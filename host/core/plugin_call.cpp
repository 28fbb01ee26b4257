// Counts the calls into plug-ins, and from them into the host, that are under way.
#include "core/plugin_call.h"

#include <utility>
#include <vector>

namespace host {
namespace {

int s_depth = 0;
int s_entries = 0;
std::vector<std::function<void()>> s_waiting;

void DoWaitingWork() {
  for (const auto& work : std::exchange(s_waiting, {})) work();
}

}  // namespace

PluginCall::PluginCall() { ++s_depth; }

PluginCall::~PluginCall() {
  if (--s_depth == 0) DoWaitingWork();
}

HostEntry::HostEntry() { ++s_entries; }

HostEntry::~HostEntry() {
  if (--s_entries == 0) DoWaitingWork();
}

void AfterPluginCalls(std::function<void()> work) {
  const PluginCall call;
  s_waiting.push_back(std::move(work));
}

}  // namespace host
