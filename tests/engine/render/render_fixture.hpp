/*
 * Tests build nodes under canvasNode, call Frame() to draw them, then read colours back with At().
 * Both placement helpers measure from the parent's bottom-left corner, so the numbers used to
 * place a node can be used again to sample it.
 */
#pragma once
// A running engine drawing into an offscreen canvas, and helpers to place nodes by canvas rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/render/offscreen_renderer.hpp"

namespace render_test {

// Compares each channel separately. The default allows 3 steps of 255, which absorbs 8-bit
// rounding: 0.5 stored as 128 reads back as 0.502.
inline bool Near(engine::Color a, engine::Color b, float tolerance = 3.f / 255.f) {
  return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
         std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
}

inline std::string Describe(engine::Color c) {
  return "(" + std::to_string(std::lround(c.r * 255)) + ", " + std::to_string(std::lround(c.g * 255)) + ", " +
         std::to_string(std::lround(c.b * 255)) + ", " + std::to_string(std::lround(c.a * 255)) + ")";
}

// A macro, so that a failure is reported at the caller's line. The arguments are evaluated again
// when it fails, so they must have no side effects.
#define EXPECT_COLOR_NEAR(actual, expected)              \
  EXPECT_TRUE(::render_test::Near((actual), (expected))) \
      << "got " << ::render_test::Describe(actual) << ", expected " << ::render_test::Describe(expected)

// A node whose rectangle covers `r` in the parent's rectangle, measured from its bottom-left corner.
inline engine::Node* AddRect(engine::Node* parent, const std::string& name, engine::Rect r) {
  engine::Node* n = parent->CreateChild(name);
  // With both anchors on one point, the size delta is the node's full size and does not depend on
  // the parent's.
  n->SetAnchors({0, 0}, {0, 0});
  n->SetPivot({0, 0});
  n->SetSizeDelta({r.width, r.height});
  n->SetAnchoredPosition({r.x, r.y});
  return n;
}

// Centre-pivoted node at a point of the parent's rectangle (from its bottom-left corner).
inline engine::Node* AddCentered(engine::Node* parent, const std::string& name, engine::Vec2 centre,
                                 engine::Vec2 size) {
  engine::Node* n = parent->CreateChild(name);
  n->SetAnchors({0, 0}, {0, 0});
  n->SetPivot({0.5f, 0.5f});
  n->SetSizeDelta(size);
  n->SetAnchoredPosition(centre);
  return n;
}

class RenderFixture : public ::testing::Test {
 protected:
  explicit RenderFixture(engine::Vec2 canvas = {1080, 1920}, float scale = 1.f) {
    engine::Log::SetConsoleLevel(engine::LogType::Error);
    engine::Log::SetHistoryLimit(500);
    engine::Log::ClearHistory();
    auto r = std::make_unique<engine::OffscreenRenderer>(canvas, scale);
    // The engine takes ownership on the next line, so the plain pointer is taken before the move
    // and is valid only while `world` keeps this renderer.
    renderer = r.get();
    world.SetRenderer(std::move(r));
    auto root = std::make_unique<engine::Node>("Canvas");
    // A corner pivot puts the canvas origin at its bottom-left.
    root->SetPivot({0, 0});
    root->SetSizeDelta(canvas);
    canvasNode = root.get();
    world.SetScene(std::move(root), "Test");
  }
  ~RenderFixture() override { engine::Log::SetConsoleLevel(engine::LogType::Information); }

  // A fixed time step keeps results independent of the machine's speed.
  void Frame() { world.Step(1.f / 60.f); }
  // Reads what the last Frame() drew; changes made since then do not show.
  engine::Color At(float x, float y) const { return renderer->ReadCanvas({x, y}); }

  engine::Engine world;
  engine::OffscreenRenderer* renderer = nullptr;
  engine::Node* canvasNode = nullptr;
};

}  // namespace render_test
