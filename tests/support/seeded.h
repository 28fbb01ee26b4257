// The seed and length of the randomised tests, which TEZRA_SWEEP_SEED and TEZRA_SWEEP_ROUNDS set.
#pragma once

#include <cstdint>

struct Seeded {
  uint32_t seed;
  uint32_t rounds;  // At least 1; a run in CI makes one.
};

// Prints the seed, so that a failure can be repeated.
Seeded SeededFromEnvironment();
