#pragma once
// A fresh window layer for each test, from the shared test world: a scene holding the window layer
// (UIManager) and the toast layer above it, a 1080x1920 screen, and the resources either the shipped
// ones or a temporary folder of test templates.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/canvas_group.hpp"
#include "engine/render/render_classes.hpp"
#include "engine/resources/resources.hpp"
#include "engine/resources/template.hpp"
#include "engine/tween/dotween.hpp"
#include "engine/ui/ui_classes.hpp"
#include "support/game_world.hpp"
#include "windows/bubble_manager.hpp"
#include "windows/rank_ui_classes.hpp"
#include "windows/shop_classes.hpp"
#include "windows/ui_classes.hpp"
#include "windows/ui_manager.hpp"

namespace ui_test {

namespace fs = std::filesystem;

class UiFixture : public test_support::GameWorld {
 protected:
  fs::path MakeResources() override { return fs::path(IDIOM_SOURCE_DIR) / "resources"; }
  void SetUp() override {
    GameWorld::SetUp();
    engine::Log::SetHistoryLimit(2000);
    engine::Log::ClearHistory();
    auto scene = std::make_unique<engine::Node>("Scene");
    scene->SetPivot({0, 0});
    scene->SetSizeDelta({1080, 1920});
    canvas = scene->CreateChild("Canvas");
    canvas->SetAnchors({0, 0}, {1, 1});
    canvas->SetSizeDelta({0, 0});
    world->SetScene(std::move(scene));
    layer = canvas->CreateChild("Windows");
    layer->SetAnchors({0, 0}, {1, 1});
    layer->SetSizeDelta({0, 0});
    manager = layer->AddComponent<UIManager>();
    manager->Init();
  }

  void UseShippedResources() {
    engine::Resources::SetRoot(fs::path(IDIOM_SOURCE_DIR) / "resources");
    engine::TemplateLoader::ClearCache();
  }

  // A temporary resource folder; files are written into it with WriteResource.
  void UseTemporaryResources() {
    tempDir_ = dir / "res";
    fs::create_directories(tempDir_);
    engine::Resources::SetRoot(tempDir_);
    engine::TemplateLoader::ClearCache();
  }
  void WriteResource(const std::string& path, const std::string& text) {
    fs::create_directories((tempDir_ / path).parent_path());
    std::ofstream(tempDir_ / path) << text;
    engine::TemplateLoader::ClearCache();
  }

  // The toast layer from its shipped template, over the windows.
  BubbleManager* AddToast() {
    auto toast = engine::TemplateLoader::Instantiate("UI/Toast");
    if (!toast) return nullptr;
    engine::Node* node = canvas->AddChild(std::move(toast));
    return node->GetComponent<BubbleManager>();
  }

  // Advances the game by `seconds` in frames of at most 1/60 s.
  void Run(float seconds) {
    const float frame = 1.f / 60.f;
    while (seconds > 1e-6f) {
      const float dt = seconds < frame ? seconds : frame;
      world->Step(dt);
      seconds -= dt;
    }
  }

  static float Alpha(WindowBase* w) { return w->canvasGroup->alpha(); }
  static float Scale(WindowBase* w) { return w->WindowContent->localScale().x; }

  engine::Node* canvas = nullptr;
  engine::Node* layer = nullptr;
  UIManager* manager = nullptr;

 private:
  fs::path tempDir_;
};

}  // namespace ui_test
