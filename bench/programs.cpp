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

Command Host(const std::string& file, const std::string& script, const std::string& output) {
  static const TempFolder home;
  Command command{BuildDir() / "bin/tezra-host", "--home", home.path(), file, "-e", script};
  if (!output.empty()) command.insert(command.end(), {"-o", output});
  return command;
}
