// The seed and length of the randomised tests.
#include "support/seeded.h"

#include <cstdlib>
#include <iostream>
#include <random>

namespace {

uint32_t Setting(const char* name, uint32_t fallback) {
  const char* value = std::getenv(name);
  // An unset or empty variable gives the fallback, while text that doesn't start with a number
  // reads as 0.
  return value && *value ? static_cast<uint32_t>(std::strtoul(value, nullptr, 10)) : fallback;
}

}  // namespace

Seeded SeededFromEnvironment() {
  // A round count of 0, or "abc" read as 0, becomes 1.
  const Seeded seeded{Setting("TEZRA_SWEEP_SEED", std::random_device()()),
                      std::max<uint32_t>(1, Setting("TEZRA_SWEEP_ROUNDS", 1))};
  // Flushed at once, so the line survives a later crash.
  std::cout << "TEZRA_SWEEP_SEED=" << seeded.seed << " TEZRA_SWEEP_ROUNDS=" << seeded.rounds
            << " repeats this" << std::endl;
  return seeded;
}
