// Timing whole runs of programs: ours, and those that a user would otherwise use.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using Command = std::vector<std::string>;

// One run is one iteration. A run that fails, or writes to standard error, ends the benchmark with
// that error.
void Time(benchmark::State& state, const Command& command);

// tezra-host on the file with the console script, saving to `output` unless it is empty.
Command Host(const std::string& file, const std::string& script, const std::string& output);
