// The puzzle's hot paths: loading an 8-idiom level on the warm board (81 pooled cells, pooled candidate
// buttons), and playing that level to its end at 60 frames a second with every animation running
// (layout hold, shakes, pulses, the stand-in coin flights, the end delay). Headless, no renderer.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/class_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/render/render_classes.hpp"
#include "engine/resources/resources.hpp"
#include "engine/resources/template.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/ui_classes.hpp"
#include "player/gameplay_constants.hpp"
#include "puzzle/fill_grid.hpp"
#include "puzzle/fill_manager.hpp"
#include "puzzle/generator.hpp"
#include "puzzle/grid.hpp"
#include "puzzle/idiom_manager.hpp"
#include "puzzle/puzzle_classes.hpp"
#include "puzzle/puzzle_needs.hpp"
#include "util/service.hpp"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.f / 60.f;
constexpr int kEightIdiomLevel = 3;

// A resource folder with the shipped cell and candidate templates and the test fixtures' dictionary and
// levels, found from this file's place in the source tree.
class BenchRoot {
 public:
  BenchRoot() {
    const fs::path source = fs::path(__FILE__).parent_path().parent_path();
    dir_ = fs::temp_directory_path() / ("puzzle_bench_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "UI");
    fs::create_directories(dir_ / "Sprites");
    fs::copy_file(source / "resources/UI/Grid.json", dir_ / "UI/Grid.json");
    fs::copy_file(source / "resources/UI/FillGrid.json", dir_ / "UI/FillGrid.json");
    fs::copy(source / "resources/Sprites/puzzle", dir_ / "Sprites/puzzle", fs::copy_options::recursive);
    fs::copy(source / "tests/fixtures/puzzle", dir_, fs::copy_options::recursive);
    engine::Resources::SetRoot(dir_);
  }
  ~BenchRoot() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

 private:
  fs::path dir_;
};

// What the puzzle asks of the rest of the game, answered the way the play screen does: the four reward
// coins of a solved idiom land one every 0.1 s after their flight, each counting and checking the end.
class BenchStage final : public PuzzleNeeds {
 public:
  void ShowHit() override {}
  void GoldMoveHandler(Grid*) override {
    FillManager* host = FillManager::Instance;
    if (!host) return;
    const float flight = GameplayConstants::TimeAwardSpecialCandiesAsync;
    for (int coin = 1; coin <= 4; ++coin)
      host->StartCoroutine(LandCoin(0.1f * static_cast<float>(coin) + flight));
  }
  void GoldRestData() override { GameplayConstants::levelGoldNum = 0; }
  void CheckRedPacket() override {}
  void CheckRedPacketNew(std::function<void()> next) override { next(); }
  void PlaySound(const std::string&) override {}
  void ShowGameEndWindow(const GameEndWindowData&) override { ended = true; }
  bool ended = false;

 private:
  static engine::Task LandCoin(float delay) {
    co_await engine::WaitForSeconds{delay};
    GameplayConstants::levelGoldNum += 1;
    if (FillManager::Instance) FillManager::Instance->CheckOver();
  }
};

struct Game {
  Game() {
    engine::Log::SetConsoleLevel(engine::LogType::Error);
    engine::Log::SetHistoryLimit(0);
    auto& registry = engine::ClassRegistry::Get();
    engine::RegisterEngineRenderClasses(registry);
    engine::RegisterEngineUiClasses(registry);
    RegisterPuzzleClasses(registry);
    engine::Random::InitState(7);
    GameplayConstants::Reset();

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
    tray->AddComponent<FillManager>();
    world.SetScene(std::move(scene));
    IdiomManager::Instance->Init();
  }

  // A visible candidate that is (or is not) right for the selected blank.
  FillGrid* InTray(bool right) const {
    const std::string& want = FillManager::Instance->curSelectedGrids->wordChar;
    for (FillGrid* c : FillManager::Instance->fillNodes)
      if (c->isUsed && c->node()->activeSelf() && (c->wordChar == want) == right) return c;
    return nullptr;
  }

  // Plays the loaded level to the level-complete request; returns the frames it took.
  int Play() {
    FillManager* fill = FillManager::Instance;
    ended = false;
    int frames = 0;
    auto run = [&](int n) {
      for (int i = 0; i < n; ++i, ++frames) world.Step(kFrame);
    };
    bool shook = false;
    while (fill->curSelectedGrids) {
      Grid* cell = fill->curSelectedGrids;
      if (!shook && cell->idioms.size() == 1 &&
          cell->idioms.front()->fills.size() + 1 == cell->idioms.front()->selectedChars.size()) {
        fill->OnFillHandler(InTray(false));  // completes the idiom wrongly: it shakes
        run(40);
        cell->OnClick();  // taken back
        shook = true;
      }
      fill->OnFillHandler(InTray(true));
      run(12);
    }
    while (!ended && frames < 60 * 30) run(1);
    return frames;
  }

  BenchRoot root;
  engine::Engine world;
  BenchStage stage;
  Service<PuzzleNeeds>::Provision provision{stage};
  bool& ended = stage.ended;
};

void BM_LoadLevelOfEightIdiomsOnTheWarmBoard(benchmark::State& state) {
  Game game;
  IdiomManager* board = IdiomManager::Instance;
  board->LoadLevel(kEightIdiomLevel);  // the candidate pool grows to the level's blanks once
  game.world.Step(kFrame);
  for (auto _ : state) {
    board->LoadLevel(kEightIdiomLevel);
    benchmark::DoNotOptimize(board->GetLevel());
    // Loads are frames apart in play; the frame (untimed) lets the engine sweep its finished tasks.
    state.PauseTiming();
    game.world.Step(kFrame);
    state.ResumeTiming();
  }
  if (board->GetWordsCount() != 8) state.SkipWithError("the 8-idiom level did not load");
}
BENCHMARK(BM_LoadLevelOfEightIdiomsOnTheWarmBoard);

void BM_SolveEightIdiomLevelAt60Fps(benchmark::State& state) {
  Game game;
  IdiomManager* board = IdiomManager::Instance;
  int64_t frames = 0;
  for (auto _ : state) {
    board->LoadLevel(kEightIdiomLevel);
    frames += game.Play();
    if (!game.ended) {
      state.SkipWithError("the level did not end");
      break;
    }
  }
  // CPU time per frame.
  state.counters["frame"] = benchmark::Counter(static_cast<double>(frames),
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SolveEightIdiomLevelAt60Fps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
