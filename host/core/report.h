// Telling the user something on standard error.
#pragma once

#include <string_view>

#include "core/error.h"
#include "core/plugin_call.h"

namespace host {

// Writes the text and a line end. It may come from a document, so control characters that would
// drive a terminal are replaced.
void Report(std::string_view text);

// For work whose failure concerns no caller, such as a call into a plug-in. False when it failed.
template <class Work>
bool TryAndReport(Work&& work) {
  const CallUnderWay call(CallUnderWay::Into::kPlugin);
  const auto error = Try(work);
  if (error) Report("tezra-host: " + error->message);
  return !error;
}

}  // namespace host
