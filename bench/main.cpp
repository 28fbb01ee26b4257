// Runs the benchmarks inside the real host.
#include <benchmark/benchmark.h>

#include "native/running_host.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  const RunningHost host;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
