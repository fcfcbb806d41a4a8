#pragma once
// The engine's seedable random; every random draw of the game goes through it.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  // An integer in [min, maxExclusive); returns min when the range is empty.
  static int Range(int min, int maxExclusive);
  // A float in [min, max] (both inclusive).
  static float Range(float min, float max);
  // A float in [0, 1].
  static float value();
  // For std::shuffle and the standard distributions.
  static std::mt19937& Generator();
};

}  // namespace engine
