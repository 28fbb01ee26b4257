// Timing whole runs of programs: ours, and those that a user would otherwise use.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "support/files.h"

using Command = std::vector<std::string>;

// One run is one iteration. A run that fails, or writes to standard error, ends the benchmark with
// that error.
void Time(benchmark::State& state, const Command& command);

// The same, with the run's peak memory in the benchmark's label, measured from a small process,
// since a child's peak starts at its parent's.
void TimeWithPeak(benchmark::State& state, const Command& command);
std::string PeakMemory(Command command);

// Registers the function with those arguments as the named row, timed by the wall clock over the
// `kRuns` runs that the file using it sets.
#define TIMED_ROW(function, name, ...) \
  BENCHMARK_CAPTURE(function, , __VA_ARGS__)->Name(name)->UseRealTime()->Iterations(kRuns)

// tezra-host on the file with the console script, saving to `output` unless it is empty.
Command Host(const std::string& file, const std::string& script, const std::string& output);

// Files that `make` writes into a folder of their own, kept for the whole run.
class RunFiles {
 public:
  explicit RunFiles(const std::function<void(const RunFiles&)>& make) { make(*this); }
  std::string Path(const std::string& name) const { return folder_ / name; }

 private:
  TempFolder folder_;
};
