#pragma once
// A fresh exam for each test, from the shared test world: a resource folder with the shipped exam
// screen, tips window and art beside the fixture dictionary and question file, the clock fixed at a
// known moment, the toasts and sounds written down (not shown), the videos and scene changes answered by
// the test's stage; and a 1080 x 1920 canvas holding the player state, the dictionary owner, the exam
// screen and the window layer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/canvas_group.hpp"
#include "engine/render/image.hpp"
#include "engine/render/render_classes.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/resources.hpp"
#include "engine/resources/template.hpp"
#include "engine/store/kv_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_classes.hpp"
#include "exam/choice.hpp"
#include "exam/emperor_manager.hpp"
#include "exam/exam_autoplay.hpp"
#include "exam/exam_classes.hpp"
#include "exam/exam_grid.hpp"
#include "exam/exam_manager.hpp"
#include "exam/exam_needs.hpp"
#include "exam/exam_scene.hpp"
#include "exam/tips_window.hpp"
#include "player/coins_system.hpp"
#include "player/gameplay_constants.hpp"
#include "player/lives_system.hpp"
#include "player/main.hpp"
#include "puzzle/generator.hpp"
#include "support/game_world.hpp"
#include "windows/ui_classes.hpp"
#include "windows/ui_manager.hpp"

namespace exam_test {

namespace fs = std::filesystem;

using test_support::kFrame;
inline const engine::LocalDateTime kStart(2026, 3, 14, 9, 0, 0);

// The exam's needs as the test sees them: the scene switches and the rewarded videos are written down;
// a video is watched to its end while videoReady holds. With forwardVideos the videos go on to the
// game's own requester instead.
class ExamStage final : public ExamNeeds {
 public:
  explicit ExamStage(ExamNeeds*& game) : game_(game) {}
  void OpenExamGameScene() override { scenes.push_back("open"); }
  void CloseExamGameScene() override { scenes.push_back("close"); }
  void ShowRewardVideo(const std::string& key, std::function<void()> done) override {
    videos.push_back(key);
    if (forwardVideos && game_)
      game_->ShowRewardVideo(key, std::move(done));
    else if (videoReady)
      done();
  }
  bool videoReady = true;
  bool forwardVideos = false;
  std::vector<std::string> scenes, videos;

 private:
  ExamNeeds*& game_;
};

class ExamFixture : public test_support::GameWorld {
 protected:
  engine::LocalDateTime StartTime() const override { return kStart; }
  fs::path MakeResources() override {
    const fs::path source = IDIOM_SOURCE_DIR;
    root_ = dir / "res";
    fs::create_directories(root_ / "UI/Windows");
    fs::copy(source / "resources/UI/Panels", root_ / "UI/Panels", fs::copy_options::recursive);
    fs::copy_file(source / "resources/UI/Windows/TipsWindow.json", root_ / "UI/Windows/TipsWindow.json");
    fs::copy(source / "resources/Sprites", root_ / "Sprites", fs::copy_options::recursive);
    fs::copy(source / "tests/fixtures/exam", root_, fs::copy_options::recursive);
    return root_;
  }
  void SetUp() override {
    GameWorld::SetUp();
    engine::Random::InitState(20261222);
    recorder.held = {"tips", "sound"};
    recorder.sinks = {{"tips", &tips}, {"sound", &sounds}};
    // The run's sound, music and effect templates are not in this folder: the exam does without them.
    engine::Log::ClearHistory();
  }
  void ProvideTestParts() override {
    game_ = root.get();
    Provide<ExamNeeds>(stage);
  }

  // The main scene with the exam screen; `open` also runs the screen's set-up and its first Show, as
  // the scene manager does when the player enters the exam.
  void Build(bool open = true) {
    auto scene = std::make_unique<engine::Node>("MainScene");
    scene->SetPivot({0, 0});
    scene->SetSizeDelta({1080, 1920});
    canvas = scene->CreateChild("Canvas");
    canvas->SetAnchors({0, 0}, {1, 1});
    canvas->SetSizeDelta({0, 0});
    engine::Node* player = canvas->CreateChild("Main");
    main = player->AddComponent<Main>();
    lives = player->AddComponent<LivesSystem>();
    coins = player->AddComponent<CoinsSystem>();
    canvas->CreateChild("Generator")->AddComponent<Generator>();
    auto panel = engine::TemplateLoader::Instantiate("UI/Panels/ExamScene");
    ASSERT_TRUE(panel);
    canvas->AddChild(std::move(panel));
    engine::Node* layer = canvas->CreateChild("Windows");
    layer->SetAnchors({0, 0}, {1, 1});
    layer->SetSizeDelta({0, 0});
    windows = layer->AddComponent<UIManager>();
    world->SetScene(std::move(scene));
    windows->Init();
    exam = ExamManager::Instance;
    screen = ExamScene::Instance;
    ASSERT_NE(exam, nullptr);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(exam->examGridS.size(), 4u);
    ASSERT_EQ(exam->choices.size(), 2u);
    screen->Init();
    if (open) {
      // The day's reward preview is out of the way unless a test asks for it.
      store.SetString(ExamScene::kRewardPreviewKey, kStart.ToString());
      screen->Show();
    }
    world->Step(kFrame);
  }

  // Runs frames until the condition holds (at most `limit` seconds); false when it never did.
  bool RunUntil(const std::function<bool()>& condition, float limit = 5.f) {
    for (float t = 0; t <= limit; t += kFrame) {
      if (condition()) return true;
      world->Step(kFrame);
    }
    return condition();
  }
  // The bot answers the question on screen; the tap lands in the next frame.
  void Answer(bool right) {
    ASSERT_TRUE(RunUntil([] { return ExamAutoplay::Ready(); })) << "no question takes an answer";
    asked.push_back(exam->curExam->id);
    EXPECT_EQ(ExamAutoplay::AnswerWhenReady(
                  right, [this] { world->Step(kFrame); }, kFrame, 5.f),
              "");
  }
  // Starts an attempt with the start button.
  void Start() {
    ASSERT_TRUE(world->TapNode(screen->StartExam->node()));
    world->Step(kFrame);
    ASSERT_TRUE(exam->startCountDown);
  }
  void Tap(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->node()->activeInHierarchy()) << button->node()->Path();
    ASSERT_TRUE(world->TapNode(button->node()));
    world->Step(kFrame);
  }
  TipsWindow* Tips() const { return dynamic_cast<TipsWindow*>(windows->GetWindow(WindowType::TipsWindow)); }
  bool TipsShown() const {
    TipsWindow* w = Tips();
    return w && w->node()->activeSelf() && w->canvasGroup->alpha() > 0.f;
  }
  // The names of the tips window's visible panels.
  std::vector<std::string> ShownPanels() const {
    std::vector<std::string> out;
    if (TipsWindow* w = Tips())
      for (engine::Node* panel : w->TipsContents)
        if (panel->activeSelf()) out.push_back(panel->name());
    return out;
  }
  std::string Label(const engine::Text* text) const { return text ? text->text() : "<none>"; }

  fs::path root_;
  ExamNeeds* game_ = nullptr;
  ExamStage stage{game_};
  engine::Node* canvas = nullptr;
  Main* main = nullptr;
  LivesSystem* lives = nullptr;
  CoinsSystem* coins = nullptr;
  UIManager* windows = nullptr;
  ExamManager* exam = nullptr;
  ExamScene* screen = nullptr;
  bool& videoReady = stage.videoReady;
  std::vector<std::string> tips, sounds;
  std::vector<std::string>& scenes = stage.scenes;
  std::vector<std::string>& videos = stage.videos;
  std::vector<int> asked;
};

}  // namespace exam_test
