#pragma once
// A headless engine whose scene root is a 1080x1920 canvas (origin bottom-left, like the game's), with
// helpers to place nodes and to drive the pointer the way a player would.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/render/image.hpp"
#include "engine/tween/tween_manager.hpp"

namespace ui_test {

// A node covering `r` of the parent's rectangle, measured from its bottom-left corner.
inline engine::Node* AddRect(engine::Node* parent, const std::string& name, engine::Rect r) {
  engine::Node* n = parent->CreateChild(name);
  n->SetAnchors({0, 0}, {0, 0});
  n->SetPivot({0, 0});
  n->SetSizeDelta({r.width, r.height});
  n->SetAnchoredPosition({r.x, r.y});
  return n;
}

// A node filling its parent.
inline engine::Node* AddStretched(engine::Node* parent, const std::string& name) {
  engine::Node* n = parent->CreateChild(name);
  n->SetAnchors({0, 0}, {1, 1});
  n->SetSizeDelta({0, 0});
  return n;
}

// An image that takes pointer hits.
inline engine::Image* AddImage(engine::Node* node, engine::Color color = engine::Color::White()) {
  auto* img = node->AddComponent<engine::Image>();
  img->SetColor(color);
  return img;
}

// The world rectangle of a node (unrotated).
inline engine::Rect WorldRect(const engine::Node* n) {
  engine::Vec2 c[4];
  n->GetWorldCorners(c);
  return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    engine::Log::SetConsoleLevel(engine::LogType::Error);
    engine::Log::SetHistoryLimit(500);
    engine::Log::ClearHistory();
    auto root = std::make_unique<engine::Node>("Canvas");
    root->SetPivot({0, 0});
    root->SetSizeDelta({1080, 1920});
    canvas = root.get();
    world.SetScene(std::move(root), "Test");
  }
  ~UiFixture() override { engine::Log::SetConsoleLevel(engine::LogType::Information); }

  void Frame(float dt = 1.f / 60.f) { world.Step(dt); }
  void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
  void Post(engine::PointerEventType type, engine::Vec2 p, float scroll = 0) {
    world.PostPointer({type, p, scroll});
  }
  // Press at `from`, move to `to` in `steps` frames (one move per frame), optionally release.
  void Drag(engine::Vec2 from, engine::Vec2 to, int steps, bool release = true) {
    Post(engine::PointerEventType::Down, from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      Post(engine::PointerEventType::Move, engine::Vec2::Lerp(from, to, static_cast<float>(i) / steps));
      Frame();
    }
    if (release) {
      Post(engine::PointerEventType::Up, to);
      Frame();
    }
  }
  void Release(engine::Vec2 at) {
    Post(engine::PointerEventType::Up, at);
    Frame();
  }

  engine::Engine world;
  engine::Node* canvas = nullptr;
};

inline void ExpectNear(engine::Vec2 actual, engine::Vec2 expected, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

inline void ExpectNear(engine::Color a, engine::Color b, float tolerance = 0.01f) {
  EXPECT_NEAR(a.r, b.r, tolerance);
  EXPECT_NEAR(a.g, b.g, tolerance);
  EXPECT_NEAR(a.b, b.b, tolerance);
  EXPECT_NEAR(a.a, b.a, tolerance);
}

}  // namespace ui_test
