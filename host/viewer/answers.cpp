// The queues of answers.
#include "viewer/answers.h"

#include <glib.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "core/error.h"
#include "core/report.h"

namespace host {
namespace {

// Holds two process-wide queues: plain answers, taken strictly first in first out, and named ones,
// searched in the order given. Peeking and testing leave the queues as they are, while taking
// moves the text out and removes its entry, so one answer serves one question. The two never mix:
// taking a plain answer does not look at the named ones.
struct NamedAnswer {
  std::string question;
  std::string answer;
};

std::deque<std::string> s_answers;
std::vector<NamedAnswer> s_namedAnswers;

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() &&
         g_ascii_strncasecmp(text.data(), start.data(), start.size()) == 0;
}

// The named question is the prefix and the alert's text the whole: "save" matches "Save changes?",
// but not the reverse.
auto FindAnswerFor(std::string_view title, std::string_view message) {
  return std::ranges::find_if(s_namedAnswers, [&](const NamedAnswer& named) {
    return StartsWithIgnoringCase(title, named.question) ||
           StartsWithIgnoringCase(message, named.question);
  });
}

}  // namespace

void QueueAnswer(std::string answer) { s_answers.push_back(std::move(answer)); }

void QueueNamedAnswer(std::string_view assignment) {
  // Only the first "=" splits, so "Path=a=b" gives the question "Path" and the answer "a=b". An
  // empty question is refused because, as a prefix, it would match every alert.
  const size_t equals = assignment.find('=');
  if (equals == 0 || equals == assignment.npos) {
    Raise(kErrorBadParameter, std::string(assignment) + ": expected QUESTION=ANSWER");
  }
  s_namedAnswers.push_back(
      {std::string(assignment.substr(0, equals)), std::string(assignment.substr(equals + 1))});
}

// The pointer leads into the queue and dies when that answer is taken or the queue is cleared.
const std::string* PeekAnswer() { return s_answers.empty() ? nullptr : &s_answers.front(); }

std::optional<std::string> TakeAnswer() {
  if (s_answers.empty()) return std::nullopt;
  std::string answer = std::move(s_answers.front());
  s_answers.pop_front();
  return answer;
}

bool HasAnswerFor(std::string_view title, std::string_view message) {
  return FindAnswerFor(title, message) != s_namedAnswers.end();
}

std::optional<std::string> TakeAnswerFor(std::string_view title, std::string_view message) {
  const auto named = FindAnswerFor(title, message);
  if (named == s_namedAnswers.end()) return std::nullopt;
  std::string answer = std::move(named->answer);
  s_namedAnswers.erase(named);
  return answer;
}

void ReportUnusedAnswers() {
  const size_t unused = s_answers.size() + s_namedAnswers.size();
  if (unused == 0) return;
  Report("tezra-host: " + std::to_string(unused) + (unused == 1 ? " answer was" : " answers were") +
         " not used.");
  s_answers.clear();
  s_namedAnswers.clear();
}

}  // namespace host
