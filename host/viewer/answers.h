// The answers given in advance to whatever the viewer asks: buttons, responses, paths, passwords.
// Most are taken in turn, by the next question. One given as "QUESTION=ANSWER" waits for the alert
// that it names, and only such an answer can give a document a right that it lacks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

void QueueAnswer(std::string answer);
// Raises unless the text has the form QUESTION=ANSWER, with a question.
void QueueNamedAnswer(std::string_view assignment);

// The next answer that names no question, or null; it stays in the queue.
const std::string* PeekAnswer();
std::optional<std::string> TakeAnswer();

// The first answer that names the question: the start of its title or message, in any case.
bool HasAnswerFor(std::string_view title, std::string_view message);
std::optional<std::string> TakeAnswerFor(std::string_view title, std::string_view message);

// Says on standard error how many answers no question took, if any.
void ReportUnusedAnswers();

}  // namespace host
