// Running what the user types or names as console input.
#pragma once

#include <optional>
#include <string>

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

}  // namespace host
