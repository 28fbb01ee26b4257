// Counts the calls into plug-ins, and from them into the host, that are under way.
#include "core/plugin_call.h"

#include <utility>
#include <vector>

namespace host {
namespace {

int s_intoPlugins = 0;
int s_intoHost = 0;
std::vector<std::function<void()>> s_waiting;

}  // namespace

CallUnderWay::CallUnderWay(Into into) : depth_(into == Into::kPlugin ? s_intoPlugins : s_intoHost) {
  ++depth_;
}

CallUnderWay::~CallUnderWay() {
  if (--depth_ == 0) {
    for (const auto& work : std::exchange(s_waiting, {})) work();
  }
}

void AfterPluginCalls(std::function<void()> work) {
  const CallUnderWay call(CallUnderWay::Into::kPlugin);
  s_waiting.push_back(std::move(work));
}

}  // namespace host
