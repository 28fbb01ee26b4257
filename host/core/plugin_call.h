// Putting work off until no plug-in is in the middle of anything.
#pragma once

#include <functional>

namespace host {

// Held around each call that crosses between the host and a plug-in, either way.
class CallUnderWay {
 public:
  enum class Into { kPlugin, kHost };
  explicit CallUnderWay(Into into);
  CallUnderWay(const CallUnderWay&) = delete;
  CallUnderWay& operator=(const CallUnderWay&) = delete;
  ~CallUnderWay();

 private:
  int& depth_;  // Of the calls of its way that are under way.
};

// Does the work, which must not throw, when the outermost call into a plug-in has returned, or the
// outermost call from one into the host, whichever comes first; at once outside any. No host code
// is under way between the two, and a plug-in holds handles and records, never the host's objects.
void AfterPluginCalls(std::function<void()> work);

}  // namespace host
