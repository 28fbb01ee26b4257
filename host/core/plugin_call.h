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

// Held around each call from a plug-in into the host.
class HostEntry {
 public:
  HostEntry();
  HostEntry(const HostEntry&) = delete;
  HostEntry& operator=(const HostEntry&) = delete;
  ~HostEntry();
};

// Does the work, which must not throw, when the outermost call into a plug-in has returned, or the
// outermost call from one into the host, whichever comes first; at once outside any. No host code
// is under way between the two, and a plug-in holds handles and records, never the host's objects.
void AfterPluginCalls(std::function<void()> work);

}  // namespace host
