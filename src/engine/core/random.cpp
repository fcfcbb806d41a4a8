/*
 * Draws integers and floats from one shared generator, seeded from std::random_device on first use
 * and reseeded by InitState.
 */
#include "engine/core/random.hpp"

namespace engine {

std::mt19937& Random::Generator() {
  static std::mt19937 generator(std::random_device{}());
  return generator;
}

void Random::InitState(uint32_t seed) {
  Generator().seed(seed);
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // The distribution includes both ends, hence the - 1: Range(0, 3) gives 0, 1 or 2.
  return std::uniform_int_distribution<int>(min, maxExclusive - 1)(Generator());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // [0, 1] inclusive: draw an integer over 2^24 + 1 steps.
  constexpr uint32_t kSteps = 1u << 24;
  // Drawing kSteps itself makes t exactly 1.
  float t = static_cast<float>(std::uniform_int_distribution<uint32_t>(0, kSteps)(Generator())) / kSteps;
  return min + (max - min) * t;
}

float Random::value() {
  return Range(0.f, 1.f);
}

}  // namespace engine
