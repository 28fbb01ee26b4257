// Running what the user types or names as console input, and noting the errors of other runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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
  std::string failure;               // The first line of the error, or why nothing ran.
};

// Runs the input with the console's privileges, in the active document if there is one. A failure
// or refusal has been reported when this returns. Raises when no plug-in runs scripts.
ConsoleOutcome RunConsoleInput(const ConsoleInput& input);

// While it lives, notes the first error of the script that runs under an event of the kind given,
// such as Console/Exec: a throw that escapes it or a stop. The documents' own scripts that it sets
// off, such as save triggers, run under events of their own, so their errors are not noted; the
// plug-in's reporter prints every error. Raises when no plug-in runs scripts.
class ScriptErrorWatch {
 public:
  ScriptErrorWatch(std::string_view eventType, std::string_view eventName);
  ScriptErrorWatch(const ScriptErrorWatch&) = delete;
  ScriptErrorWatch& operator=(const ScriptErrorWatch&) = delete;
  ~ScriptErrorWatch();

  bool Failed() const { return failed_; }
  // The first line of the first error's message, followed by what its message says after the line
  // that tells where it happened: what failed and why.
  const std::string& FirstError() const { return firstError_; }

 private:
  static QSBool Note(TZContext, int32_t, int32_t, const char* message, void* watch);

  TZContext context_;
  QSAtom eventType_;
  QSAtom eventName_;
  std::string locationEnd_;  // How the line that tells where an error happened ends.
  bool failed_ = false;
  std::string firstError_;
};

}  // namespace host
