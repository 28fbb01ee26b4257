// Putting work off until no plug-in is in the middle of anything.
#pragma once

#include <functional>

namespace host {

// Held around whatever calls into a plug-in.
class PluginCall {
 public:
  PluginCall();
  PluginCall(const PluginCall&) = delete;
  PluginCall& operator=(const PluginCall&) = delete;
  ~PluginCall();
};

// Does the work, which must not throw, when the outermost call has returned; at once outside any.
void AfterPluginCalls(std::function<void()> work);

}  // namespace host
