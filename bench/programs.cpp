// Runs programs for the benchmarks.
#include "programs.h"

#include "support/files.h"
#include "support/process.h"

void Time(benchmark::State& state, const Command& command) {
  for (auto _ : state) {
    const ProcessResult run = RunProgram(command);
    if (run.status != 0 || !run.err.empty()) return state.SkipWithError(run.err.c_str());
  }
}

std::string PeakMemory(Command command) {
  command.insert(command.begin(), {"time", "--format=%M"});
  const ProcessResult run = RunProgram(command);
  // The peak in KB is the last line of standard error, so the search starts before the closing
  // newline. With no earlier newline, npos + 1 wraps to 0 and the whole text is taken: "5120\n"
  // gives 5 MB.
  const std::string peak = run.err.substr(run.err.find_last_of('\n', run.err.size() - 2) + 1);
  return "peak MB: " + std::to_string(std::stol(peak) / 1024);
}

Command Host(const std::string& file, const std::string& script, const std::string& output) {
  // Static, so that all commands built here share one home folder until the program exits.
  static const TempFolder home;
  Command command{BuildDir() / "bin/tezra-host", "--home", home.path(), file, "-e", script};
  if (!output.empty()) command.insert(command.end(), {"-o", output});
  return command;
}
