// A cabinet as readable text: a line for each value, with the keys of nested cabinets joined by
// "/".
//
//   JSPrefs/EnableJS=true
//   JSPrefs/Exceptions=2
//   JSPrefs/EditorPath="vi %f"
//
// The rarer values are `null`, `{}` (an empty cabinet), `unsigned 7`, `double 0.5`, `atom "Name"`,
// `atom null` and `string "bytes"`. Keys and quotes have the escapes \n, \r, \t, \", \\ and, for
// any byte, a backslash and two hexadecimal digits. Empty lines and those that start with "#" are
// skipped.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cabinet.h"

namespace host {

// Raises for a pointer, which has no lasting form.
std::string FormatCabinet(const Cabinet& cabinet);

// Raises, naming the source and the line, for anything but the format above.
Cabinet ParseCabinet(std::string_view lines, std::string_view sourceName);

// The same, handing over each line's path as it is written. A line that is not accepted is an
// error, whose message gives the `form` of a line, such as "KEY=VALUE"; with `damaged`, the message
// is added there instead, and the lines after it are read.
void ParseAssignments(std::string_view lines, std::string_view sourceName, std::string_view form,
                      const std::function<bool(std::string_view path, CabinetValue)>& accept,
                      std::vector<std::string>* damaged = nullptr);

// The value of `true`, `false` or a 32-bit integer.
std::optional<CabinetValue> ParseFlagOrInteger(std::string_view text);

// Stores a value under "KEY/KEY/...", making the cabinets on the way. False for a malformed path.
bool PutAtPath(Cabinet& root, std::string_view path, CabinetValue value);

}  // namespace host
