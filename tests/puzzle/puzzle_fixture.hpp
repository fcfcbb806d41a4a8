#pragma once
// A fresh puzzle for each test, from the shared test world: a resource folder with the shipped cell and
// candidate templates, their art and the fixture dictionary and levels; and a 1080 x 1920 canvas holding
// the dictionary owner, the board and the tray. The puzzle's needs go to a stage of the test that writes
// down what it was asked to do and flies the reward coins the way the play screen does (four coins, one
// every 0.1 s, each landing after GameplayConstants::TimeAwardSpecialCandiesAsync seconds, counting
// levelGoldNum and calling FillManager::CheckOver()).
#include <algorithm>
#include <fstream>

#include "engine/core/task.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "puzzle/fill_grid.hpp"
#include "puzzle/fill_manager.hpp"
#include "puzzle/generator.hpp"
#include "puzzle/grid.hpp"
#include "puzzle/idiom_manager.hpp"
#include "puzzle/puzzle_needs.hpp"
#include "support/game_world.hpp"

namespace puzzle_test {

namespace fs = std::filesystem;

using test_support::kFrame;

// The puzzle's needs as the test sees them.
class PuzzleStage final : public PuzzleNeeds {
 public:
  void ShowHit() override { calls.push_back("hit"); }
  void GoldMoveHandler(Grid*) override {
    FillManager* host = FillManager::Instance;
    if (!host) return;
    const float flight = GameplayConstants::TimeAwardSpecialCandiesAsync;
    for (int coin = 1; coin <= 4; ++coin)
      host->StartCoroutine(LandCoin(0.1f * static_cast<float>(coin) + flight));
  }
  void GoldRestData() override { GameplayConstants::levelGoldNum = 0; }
  void CheckRedPacket() override { ++redPacketChecks; }
  void CheckRedPacketNew(std::function<void()> next) override {
    calls.push_back("redPacketNew");
    next();
  }
  void PlaySound(const std::string& name) override { calls.push_back("sound " + name); }
  void ShowGameEndWindow(const GameEndWindowData& data) override {
    windowTimes.push_back(engine::Engine::Current() ? engine::Engine::Current()->time() : 0.0);
    windowIdioms = data.idioms.size();
    calls.push_back("window GameEndWindow");
  }

  std::vector<std::string> calls;
  std::vector<double> windowTimes;
  size_t windowIdioms = 0;
  int redPacketChecks = 0;

 private:
  static engine::Task LandCoin(float delay) {
    co_await engine::WaitForSeconds{delay};
    GameplayConstants::levelGoldNum += 1;
    if (FillManager::Instance) FillManager::Instance->CheckOver();
  }
};

class PuzzleFixture : public test_support::GameWorld {
 protected:
  fs::path MakeResources() override {
    const fs::path source = IDIOM_SOURCE_DIR;
    root_ = dir / "res";
    fs::create_directories(root_ / "UI");
    fs::copy_file(source / "resources/UI/Grid.json", root_ / "UI/Grid.json");
    fs::copy_file(source / "resources/UI/FillGrid.json", root_ / "UI/FillGrid.json");
    fs::create_directories(root_ / "Sprites");
    fs::copy(source / "resources/Sprites/puzzle", root_ / "Sprites/puzzle", fs::copy_options::recursive);
    fs::copy(source / "tests/fixtures/puzzle", root_, fs::copy_options::recursive);
    return root_;
  }
  void ProvideTestParts() override { Provide<PuzzleNeeds>(stage); }
  void SetUp() override {
    GameWorld::SetUp();
    // The run's sound, music and effect templates are not in this folder: the puzzle does without them.
    engine::Log::ClearHistory();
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
  std::string ReadResource(const std::string& relative) const {
    std::ifstream in(root_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path root_;
  IdiomManager* board_ = nullptr;
  FillManager* fill_ = nullptr;
  PuzzleStage stage;
  std::vector<std::string>& calls = stage.calls;
  std::vector<double>& windowTimes = stage.windowTimes;
  size_t& windowIdioms = stage.windowIdioms;
  int& redPacketChecks = stage.redPacketChecks;
};

}  // namespace puzzle_test
