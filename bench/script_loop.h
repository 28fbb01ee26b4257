// Repeating a script statement, for benchmarks of what scripts do.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "tezra/script.h"

// Runs the statement so many times in one loop, as a document's script in that scope. A failure
// ends the benchmark with an error, and answers false.
bool Repeat(benchmark::State& state, TZObject scope, const std::string& statement, int64_t times);

// Times the statement, one execution being one iteration.
void TimeStatement(benchmark::State& state, TZObject scope, const std::string& statement);
