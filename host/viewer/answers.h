// The answers given in advance to whatever the viewer asks: buttons, responses, paths, passwords.
#pragma once

#include <optional>
#include <string>

namespace host {

void QueueAnswer(std::string answer);

// The next answer, or null; it stays in the queue.
const std::string* PeekAnswer();

std::optional<std::string> TakeAnswer();

}  // namespace host
