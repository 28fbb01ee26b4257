// The queue of answers.
#include "viewer/answers.h"

#include <deque>

namespace host {
namespace {

std::deque<std::string> s_answers;

}  // namespace

void QueueAnswer(std::string answer) { s_answers.push_back(std::move(answer)); }

const std::string* PeekAnswer() { return s_answers.empty() ? nullptr : &s_answers.front(); }

std::optional<std::string> TakeAnswer() {
  if (s_answers.empty()) return std::nullopt;
  std::string answer = std::move(s_answers.front());
  s_answers.pop_front();
  return answer;
}

}  // namespace host
