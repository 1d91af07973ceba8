#pragma once
// The one shared random generator, seeded by the command line (--seed).
#include <cstdint>
#include <random>

namespace platform::engine {

class Random {
 public:
  static void seed(uint64_t s);
  // An integer in [min, max); min when max <= min.
  static int32_t range(int32_t min, int32_t max);
  // A float in [min, max], both ends included.
  static float range(float min, float max);
  // A float in [0, 1].
  static float value();
  static std::mt19937_64& generator();
};

}  // namespace platform::engine
