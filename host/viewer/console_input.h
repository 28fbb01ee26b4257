// Running what the user types or names as console input, and noting the errors of other runs.
#pragma once

#include <optional>
#include <string>

#include "tezra/tzhft.h"

namespace host {

struct ConsoleInput {
  std::u16string text;
  std::string fileName;  // For error messages; empty for typed text.
  bool wantsValue = false;
  // Errors go to the console; with this, to standard error as well.
  bool errorsToStandardError = false;
};

struct ConsoleOutcome {
  bool succeeded = false;
  std::optional<std::string> value;  // As UTF-8, if it was wanted and is not undefined.
};

// Runs the input with the console's privileges, in the active document if there is one. A failure
// or refusal has been reported when this returns. Raises when no plug-in runs scripts.
ConsoleOutcome RunConsoleInput(const ConsoleInput& input);

// While it lives, notes the first error that a script of the plug-in's own context reports; the
// plug-in's reporter has printed it. Raises when no plug-in runs scripts.
class ScriptErrorWatch {
 public:
  ScriptErrorWatch();
  ScriptErrorWatch(const ScriptErrorWatch&) = delete;
  ScriptErrorWatch& operator=(const ScriptErrorWatch&) = delete;
  ~ScriptErrorWatch();

  bool Failed() const { return failed_; }
  // The first line of the first error's message.
  const std::string& FirstError() const { return firstError_; }

 private:
  static QSBool Note(TZContext, int32_t, int32_t, const char* message, void* watch);

  TZContext context_;
  bool failed_ = false;
  std::string firstError_;
};

}  // namespace host
