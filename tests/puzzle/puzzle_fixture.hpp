#pragma once
// A fresh puzzle for each test: a resource folder with the shipped cell and candidate templates, their
// art and the fixture dictionary and levels; start values, random seed and hooks reset (the hooks
// record what they were asked to do, the coin flight is the default stand-in); and a headless engine
// with a 1080 x 1920 canvas holding the dictionary owner, the board and the tray.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/render_classes.hpp"
#include "engine/render/text.hpp"
#include "engine/resources/resources.hpp"
#include "engine/resources/template.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/ui_classes.hpp"
#include "player/game_hooks.hpp"
#include "player/gameplay_constants.hpp"
#include "puzzle/fill_grid.hpp"
#include "puzzle/fill_manager.hpp"
#include "puzzle/game_end_window_data.hpp"
#include "puzzle/generator.hpp"
#include "puzzle/grid.hpp"
#include "puzzle/idiom_manager.hpp"
#include "puzzle/puzzle_classes.hpp"
#include "puzzle/puzzle_hooks.hpp"

namespace puzzle_test {

namespace fs = std::filesystem;

inline constexpr float kFrame = 1.f / 60.f;

class PuzzleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() /
            ("puzzle_tests_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(root_);
    const fs::path source = IDIOM_SOURCE_DIR;
    fs::create_directories(root_ / "UI");
    fs::copy_file(source / "resources/UI/Grid.json", root_ / "UI/Grid.json");
    fs::copy_file(source / "resources/UI/FillGrid.json", root_ / "UI/FillGrid.json");
    fs::create_directories(root_ / "Sprites");
    fs::copy(source / "resources/Sprites/puzzle", root_ / "Sprites/puzzle", fs::copy_options::recursive);
    fs::copy(source / "tests/fixtures/puzzle", root_, fs::copy_options::recursive);
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(root_);
    engine::TemplateLoader::ClearCache();

    engine::RegisterEngineRenderClasses(engine::ClassRegistry::Get());
    engine::RegisterEngineUiClasses(engine::ClassRegistry::Get());
    RegisterPuzzleClasses(engine::ClassRegistry::Get());
    engine::Log::SetConsoleLevel(engine::LogType::Error);
    engine::Log::SetHistoryLimit(5000);
    engine::Log::ClearHistory();
    engine::Platform::Reset();
    engine::Random::InitState(20260322);
    GameplayConstants::Reset();
    PuzzleHooks::Reset();
    GameHooks::Reset();
    PuzzleHooks::showHit = [this] { calls.push_back("hit"); };
    PuzzleHooks::checkRedPacket = [this] { ++redPacketChecks; };
    PuzzleHooks::checkRedPacketNew = [this](std::function<void()> next) {
      calls.push_back("redPacketNew");
      next();
    };
    PuzzleHooks::playSound = [this](const std::string& name) { calls.push_back("sound " + name); };
    PuzzleHooks::showGameEndWindow = [this](const GameEndWindowData& data) {
      windowTimes.push_back(world->time());
      windowIdioms = data.idioms.size();
      calls.push_back("window GameEndWindow");
    };
  }

  void TearDown() override {
    world.reset();
    PuzzleHooks::Reset();
    GameHooks::Reset();
    GameplayConstants::Reset();
    engine::TemplateLoader::ClearCache();
    engine::Resources::SetRoot(previousRoot_);
    engine::Log::SetConsoleLevel(engine::LogType::Information);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // The canvas: the dictionary owner, the 1000 x 1000 board and the tray (six columns) below it; then
  // the board's pool and the tray are made.
  void Build() {
    // The scene root is the 1080 x 1920 canvas (origin bottom-left), as the game's scenes are.
    auto scene = std::make_unique<engine::Node>("PuzzleScene");
    scene->SetPivot({0, 0});
    scene->SetSizeDelta({1080, 1920});
    engine::Node* canvas = scene->CreateChild("Canvas");
    canvas->SetAnchors({0, 0}, {1, 1});
    canvas->SetSizeDelta({0, 0});
    canvas->CreateChild("Generator")->AddComponent<Generator>();
    engine::Node* board = canvas->CreateChild("Board");
    board->SetAnchoredPosition({0, 200});
    board->SetSizeDelta({1000, 1000});
    board->AddComponent<IdiomManager>();
    engine::Node* tray = canvas->CreateChild("Tray");
    tray->SetAnchoredPosition({0, -620});
    tray->SetSizeDelta({1000, 420});
    auto* layout = tray->AddComponent<engine::GridLayoutGroup>();
    layout->constraint = engine::GridConstraint::FixedColumnCount;
    layout->constraintCount = 6;
    layout->spacing = {10, 10};
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    tray->AddComponent<FillManager>();
    world->SetScene(std::move(scene));
    board_ = IdiomManager::Instance;
    fill_ = FillManager::Instance;
    ASSERT_NE(board_, nullptr);
    ASSERT_NE(fill_, nullptr);
    board_->Init();
    ASSERT_EQ(board_->nodes.size(), 81u);
  }

  void Load(int level) { board_->LoadLevel(level); }

  // Frames of game time.
  void Run(float seconds) {
    int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) world->Step(kFrame);
  }

  Grid* Cell(int id) const { return board_->nodes[static_cast<size_t>(id)]; }
  // The candidate made for a blank.
  FillGrid* Candidate(int blankId) const {
    for (FillGrid* c : fill_->fillNodes)
      if (c->isUsed && c->id == blankId) return c;
    ADD_FAILURE() << "no candidate for blank " << blankId;
    return nullptr;
  }
  // Taps a candidate (the controller's handler, as the button does).
  void Place(int blankId) { fill_->OnFillHandler(Candidate(blankId)); }
  int Selected() const { return fill_->curSelectedGrids ? fill_->curSelectedGrids->id : -1; }
  // Fills the selected blank with a visible candidate carrying its character until no blank is left.
  void SolveAll() {
    for (int guard = 0; fill_->curSelectedGrids && guard < 100; ++guard) {
      const std::string& want = fill_->curSelectedGrids->wordChar;
      FillGrid* pick = nullptr;
      for (FillGrid* c : fill_->fillNodes)
        if (c->isUsed && c->node()->activeSelf() && c->wordChar == want) pick = pick ? pick : c;
      ASSERT_NE(pick, nullptr) << "no candidate left for " << want;
      fill_->OnFillHandler(pick);
    }
  }
  int Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
  static int CountLogs(engine::LogType type, std::string_view needle) {
    int n = 0;
    for (auto& m : engine::Log::History())
      if (m.type == type && m.text.find(needle) != std::string::npos) ++n;
    return n;
  }
  void WriteResource(const std::string& relative, const std::string& content) const {
    fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  std::string ReadResource(const std::string& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path root_, previousRoot_;
  std::unique_ptr<engine::Engine> world = std::make_unique<engine::Engine>();
  IdiomManager* board_ = nullptr;
  FillManager* fill_ = nullptr;
  std::vector<std::string> calls;
  std::vector<double> windowTimes;
  size_t windowIdioms = 0;
  int redPacketChecks = 0;
};

}  // namespace puzzle_test
