#pragma once
// A fresh window layer for each test: an engine whose scene holds the window layer (UIManager) and the
// toast layer above it, a 1080x1920 screen, the log history on, and the resources either the shipped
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
#include "player/game_hooks.hpp"
#include "windows/bubble_manager.hpp"
#include "windows/rank_ui_classes.hpp"
#include "windows/shop_classes.hpp"
#include "windows/ui_classes.hpp"
#include "windows/ui_manager.hpp"

namespace ui_test {

namespace fs = std::filesystem;

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleLevel(engine::LogType::Error);
    engine::Log::SetHistoryLimit(2000);
    engine::Log::ClearHistory();
    engine::RegisterEngineRenderClasses(engine::ClassRegistry::Get());
    engine::RegisterEngineUiClasses(engine::ClassRegistry::Get());
    RegisterUiClasses(engine::ClassRegistry::Get());
    RegisterRankUiClasses(engine::ClassRegistry::Get());
    RegisterShopClasses(engine::ClassRegistry::Get());
    engine::Platform::Reset();
    previousRoot_ = engine::Resources::Root();
    UseShippedResources();
    world = std::make_unique<engine::Engine>();
    auto root = std::make_unique<engine::Node>("Scene");
    root->SetPivot({0, 0});
    root->SetSizeDelta({1080, 1920});
    canvas = root->CreateChild("Canvas");
    canvas->SetAnchors({0, 0}, {1, 1});
    canvas->SetSizeDelta({0, 0});
    world->SetScene(std::move(root));
    layer = canvas->CreateChild("Windows");
    layer->SetAnchors({0, 0}, {1, 1});
    layer->SetSizeDelta({0, 0});
    manager = layer->AddComponent<UIManager>();
    manager->Init();
  }

  void TearDown() override {
    world.reset();
    GameHooks::Reset();
    engine::Platform::Reset();
    engine::TemplateLoader::ClearCache();
    engine::Resources::SetRoot(previousRoot_);
    if (!tempDir_.empty()) fs::remove_all(tempDir_);
    engine::Log::SetConsoleLevel(engine::LogType::Information);
  }

  void UseShippedResources() {
    engine::Resources::SetRoot(fs::path(IDIOM_SOURCE_DIR) / "resources");
    engine::TemplateLoader::ClearCache();
  }

  // A temporary resource folder; files are written into it with WriteResource.
  void UseTemporaryResources() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    tempDir_ = fs::temp_directory_path() /
               ("ui_tests_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    fs::remove_all(tempDir_);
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

  std::unique_ptr<engine::Engine> world;
  engine::Node* canvas = nullptr;
  engine::Node* layer = nullptr;
  UIManager* manager = nullptr;

 private:
  fs::path previousRoot_;
  fs::path tempDir_;
};

}  // namespace ui_test
