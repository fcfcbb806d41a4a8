/*
 * Base for the tween tests: every test gets a fresh engine, advances it by hand and compares
 * vectors per component.
 */
#pragma once
// A running engine with one node in the scene, stepped at a fixed frame time.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/tween/dotween.hpp"

namespace tween_test {

class TweenFixture : public ::testing::Test {
 protected:
  // Must stay the first member: node and tweens are initialised from it, in declaration order.
  engine::Engine engine;
  engine::Node* node = engine.sceneRoot()->CreateChild("box");
  engine::TweenManager& tweens = engine.System<engine::TweenManager>();

  // At the default step ten frames make one second, so tests count time in tenths.
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
};

inline void ExpectNear(engine::Vec2 actual, engine::Vec2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace tween_test
