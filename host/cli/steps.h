// The things that the command line can ask to be done once the files are open.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace host {

// How a run or one of its steps ended, as the run's exit status: the worse, the larger.
enum class ExitStatus { kSuccess = 0, kScriptFailed = 1, kTrouble = 2 };

// Answers what failed, after it has reported it.
using Step = std::function<ExitStatus()>;

// Making a step raises for input that cannot be used, so that such a run does nothing at all.

// Runs code as console input and prints its value.
Step EvalStep(std::string_view code);
// Runs a file of UTF-8 or marked UTF-16 as console input.
Step ScriptStep(const std::filesystem::path& file);
// Runs a UTF-8 file through the batch command "JavaScript" on each open document in turn, and then
// on each of the batch's files, which it opens and runs on, and closes when it opens the next,
// until the command asks the sequence to stop. A file that cannot be opened is told and passed
// over, as a failing run is; the sequence ends with a line that counts the documents done and
// failed, and its status is that of the worst failure.
Step BatchStep(const std::filesystem::path& file);
// The files that batches open, in place of the run's opening them all at its start, so that a
// batch holds one of them at a time however many there are.
void SetBatchFiles(std::vector<std::filesystem::path> files);
// Chooses a menu item by its name, as the user would.
Step MenuStep(std::string_view name);

}  // namespace host
