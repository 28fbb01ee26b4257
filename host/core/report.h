// Telling the user something on standard error.
#pragma once

#include <string_view>

#include "core/error.h"
#include "core/plugin_call.h"

namespace host {

// Writes the text and a line end. It may come from a document, so control characters that would
// drive a terminal are replaced.
void Report(std::string_view text);

// For work whose failure concerns no caller, such as a call into a plug-in.
template <class Work>
void TryAndReport(Work&& work) {
  const PluginCall call;
  if (const auto error = Try(work)) Report("tezra-host: " + error->message);
}

}  // namespace host
