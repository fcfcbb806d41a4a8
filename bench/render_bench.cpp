// The game's frame costs on its busiest play screen, and its start-up:
//   BM_OffscreenFrameMidLevel   one frame of the fill-game screen drawn by the software renderer at
//                               540 x 960, mid-level: a combo counting down, coins flying to the counter,
//                               a wrong character shaking (the frame's game step is not timed)
//   BM_HeadlessStepMidLevel     one game step of that screen, nothing drawn
//   BM_StartToMainScreen        from an empty engine to the main screen's first frame, headless and drawn
//                               as the game draws it, with every part plugged in as the program plugs
//                               them: the services, the start screen, consent, Play, the background load,
//                               the bar, the main scene's creation and its managers' start-up
// The shipped resources of this build are used (the built dictionary and levels when they are there).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/auto_player.hpp"
#include "app/game_app.hpp"
#include "app/game_root.hpp"
#include "app/scenes.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/offscreen_renderer.hpp"
#include "engine/resources/resources.hpp"
#include "engine/resources/template.hpp"
#include "engine/store/kv_store.hpp"
#include "flow/game_scene.hpp"
#include "flow/gold_move_manager.hpp"
#include "flow/hit_manager.hpp"
#include "player/gameplay_constants.hpp"
#include "puzzle/fill_grid.hpp"
#include "puzzle/fill_manager.hpp"
#include "puzzle/grid.hpp"
#include "puzzle/idiom_manager.hpp"
#include "windows/ui_manager.hpp"
#include "windows/window_type.hpp"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.f / 60.f;
// A level late in the ladder: several idioms and blanks on the board, many candidates in the tray.
constexpr int kBusyLevel = 180;

fs::path ResourcesDir() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "resources";
}

// One run's setting: the build's resources, a fresh store in memory, quiet logs; the game itself is
// assembled by the program's own composition root.
struct Setting {
  Setting() {
    engine::Log::SetConsoleLevel(engine::LogType::Error);
    engine::Log::SetHistoryLimit(0);
    engine::Resources::SetRoot(ResourcesDir());
    engine::KeyValueStore::SetDefault(&store);
    engine::Random::InitState(7);
    GameplayConstants::Reset();
  }
  ~Setting() { engine::KeyValueStore::SetDefault(nullptr); }
  engine::KeyValueStore store;
};

// The fill-game screen in the middle of a level with several idioms.
struct MidLevel {
  explicit MidLevel(int level) {
    setting.store.SetInt("num_Level_Id", level - 1);
    world.LoadScene("MainScene");
    Run(1);
    // A player who reaches this level without having claimed the promotion sees it first: claimed.
    if (UIManager::Instance) UIManager::Instance->HideWindow(WindowType::UpgradeWindow);
    Run(30);
    // Pressed again until the level opens (an overlay of the start-up may still take the first press).
    for (int press = 0;
         press < 5 && !(GameScene::Instance && GameScene::Instance->node()->activeInHierarchy()); ++press) {
      world.Tap("Canvas/Panels/MainPanel/startFillGame");
      Run(150);  // the life's flight and the entry animation
    }
    // Two idioms solved, then a wrong character: the combo runs, coins fly, a cell shakes.
    app::AutoPlayer bot(world, [this](int n) { Run(n); });
    bot.MakeMistake();
    Run(10);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
  }
  // Keeps the screen busy: the combo and the coins start again before they end, the cell shakes again.
  void KeepBusy() {
    if (++frame_ % 45 != 0) return;
    if (HitManager::Instance) HitManager::Instance->ShowHit();
    FillManager* fill = FillManager::Instance;
    if (GoldMoveManager::Instance && fill && !fill->fillNodes.empty() && IdiomManager::Instance &&
        !IdiomManager::Instance->nodesShow.empty())
      GoldMoveManager::Instance->GoldMoveHandler(IdiomManager::Instance->nodesShow.front());
    if (fill) fill->ErrorTips();
    GameplayConstants::levelGoldNum = 0;  // the extra coins never end the level
  }

  Setting setting;
  app::GameRoot root;
  engine::Engine& world = root.engine();
  int frame_ = 0;
};

void BM_OffscreenFrameMidLevel(benchmark::State& state) {
  MidLevel game(kBusyLevel);
  engine::OffscreenRenderer renderer(engine::SdlRenderer::kDefaultCanvas, 0.5f);
  renderer.SetDamageTracking(state.range(0) != 0);
  engine::Platform::SetScreenSize(1080, 1920);
  renderer.RenderFrame(game.world.roots());  // textures and glyphs made once
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.KeepBusy();
    game.world.Step(kFrame);
    state.ResumeTiming();
    renderer.RenderFrame(game.world.roots());
    if (++frames == 30 && state.range(0) == 1)
      renderer.SavePNG(fs::temp_directory_path() / "render_bench_mid_level.png");
  }
  state.counters["meshes"] = renderer.stats().drawCalls;
  state.counters["redrawn"] = renderer.stats().redrawn;
  state.counters["damaged"] = renderer.stats().damaged;
}
// Argument 1: only what changed is drawn again (as the game's headless runs draw); 0: every frame whole.
BENCHMARK(BM_OffscreenFrameMidLevel)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_HeadlessStepMidLevel(benchmark::State& state) {
  MidLevel game(kBusyLevel);
  for (auto _ : state) {
    game.KeepBusy();
    game.world.Step(kFrame);
  }
}
BENCHMARK(BM_HeadlessStepMidLevel)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_StartToMainScreen(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    engine::TemplateLoader::ClearCache();
    state.ResumeTiming();
    Setting setting;
    app::GameRoot root;
    engine::Engine& world = root.engine();
    auto renderer = std::make_unique<engine::OffscreenRenderer>(engine::SdlRenderer::kDefaultCanvas, 0.5f);
    renderer->SetDamageTracking(true);
    world.SetRenderer(std::move(renderer));
    world.LoadScene(app::FirstSceneName());
    world.Step(kFrame);
    world.Tap("Canvas/PrivacyPolicy");
    world.Step(kFrame);
    world.Tap("Canvas/Play");
    int frames = 0;
    while (world.activeSceneName() != "MainScene" && frames++ < 600) world.Step(kFrame);
    world.Step(kFrame);  // the main scene's first frame: every component started
    if (world.activeSceneName() != "MainScene") state.SkipWithError("the main screen never came");
    state.counters["frames"] = frames;
  }
}
BENCHMARK(BM_StartToMainScreen)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
