// The window's costs, on SDL's dummy video driver (a window whose picture lives in memory), with the
// game assembled as the program assembles it and the software renderer drawing only what changed:
//   BM_WindowStillMainScreen     one second of wall time of the real window loop on the main screen with
//                                nothing moving; the CPU time it took is the share of a core a still
//                                screen costs (cpu_percent), at a 540 x 960 and a 1080 x 1920 window
//   BM_WindowFullMotionFrame     one frame of the level-complete window at a 1080 x 1920 window, drawn
//                                whole and handed to the display whole (every pixel in motion: the upper
//                                bound of a frame), game step included
//   BM_WindowLevelCompleteEntry  the level-complete window's entry, as the player sees it: the frames of
//                                its first 1.2 s, drawn as the window draws them (only what changed)
// The shipped resources of this build are used.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_app.hpp"
#include "app/game_root.hpp"
#include "app/scenes.hpp"
#include "app/script_runner.hpp"
#include "app/window_input.hpp"
#include "app/window_loop.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/window_renderer.hpp"
#include "engine/resources/resources.hpp"
#include "engine/store/kv_store.hpp"
#include "player/gameplay_constants.hpp"
#include "windows/ui_manager.hpp"
#include "windows/window_base.hpp"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.f / 60.f;

fs::path ResourcesDir() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "resources";
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The whole game in a (dummy) window of the given size, past the start screen and the splash ad.
struct WindowGame {
  WindowGame(int width, int height) {
    engine::WindowOptions o;
    o.width = width;
    o.height = height;
    auto r = engine::WindowRenderer::Create(o);
    window = r.get();
    if (!window || !window->incremental()) return;
    engine::Platform::SetScreenSize(1080, 1920);
    world.SetRenderer(std::move(r));
    input = std::make_unique<app::WindowInput>(world, *window);
    world.LoadScene(app::FirstSceneName());
    Script(
        "frames 2\n"
        "tap Canvas/PrivacyPolicy\n"
        "tap Canvas/Play\n"
        "wait 2\n"
        "wait 4\n");  // the splash ad counts down and closes
    if (error.empty() && world.activeSceneName() != "MainScene") error = "the main screen never came";
  }
  ~WindowGame() {
    input.reset();
    world.SetRenderer(nullptr);
    root.reset();
    engine::KeyValueStore::SetDefault(nullptr);
  }
  bool ok() const { return window && window->incremental() && error.empty(); }
  void Script(const std::string& text) {
    if (!error.empty()) return;
    app::ScriptRunner runner(world, kFrame);
    app::AddGameCommands(runner, world);
    runner.Run(app::ScriptRunner::Parse(text), error);
  }
  // Plays level 1 to its end: the level-complete window opens.
  void ToLevelComplete() {
    Script(
        "tap Canvas/Panels/MainPanel/startFillGame\n"
        "wait 2.6\n"
        "solve\n"
        "wait 1.2\n");
    for (int i = 0; i < 600 && !EndWindowShown(); ++i) world.Step(kFrame);
    if (!EndWindowShown() && error.empty()) error = "the level-complete window never opened";
  }
  static bool EndWindowShown() {
    WindowBase* w = UIManager::Instance ? UIManager::Instance->GetWindow(WindowType::GameEndWindow) : nullptr;
    return w && w->node()->activeSelf();
  }

  // Set before the game is assembled: the build's resources, a fresh store in memory, quiet logs.
  struct Setting {
    explicit Setting(engine::KeyValueStore& store) {
      engine::Log::SetConsoleLevel(engine::LogType::Error);
      engine::Log::SetHistoryLimit(0);
      engine::Resources::SetRoot(ResourcesDir());
      engine::KeyValueStore::SetDefault(&store);
      engine::Random::InitState(7);
      GameplayConstants::Reset();
    }
  };
  engine::KeyValueStore store;
  Setting setting{store};
  std::unique_ptr<app::GameRoot> root = std::make_unique<app::GameRoot>();  // as the program assembles it
  engine::Engine& world = root->engine();
  engine::WindowRenderer* window = nullptr;
  std::unique_ptr<app::WindowInput> input;
  std::string error;
};

void BM_WindowStillMainScreen(benchmark::State& state) {
  WindowGame game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!game.ok()) return state.SkipWithError(("the game did not start: " + game.error).c_str());
  app::WindowLoop loop(game.world, *game.window, *game.input);
  for (int i = 0; i < 120; ++i) loop.RunOnce();  // whatever still settles
  double cpu = 0, wall = 0;
  long long frames = 0, sleeps = 0;
  for (auto _ : state) {
    const double cpu0 = CpuSeconds();
    const long long f0 = loop.frames(), s0 = loop.sleeps();
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    while (elapsed < 1.0) {
      loop.RunOnce();
      elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    cpu += CpuSeconds() - cpu0;
    wall += elapsed;
    frames += loop.frames() - f0;
    sleeps += loop.sleeps() - s0;
  }
  state.counters["cpu_percent"] = 100 * cpu / wall;
  state.counters["frames_per_s"] = static_cast<double>(frames) / wall;
  state.counters["sleeps_per_s"] = static_cast<double>(sleeps) / wall;
}
BENCHMARK(BM_WindowStillMainScreen)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(5);

void BM_WindowFullMotionFrame(benchmark::State& state) {
  WindowGame game(1080, 1920);
  game.ToLevelComplete();
  if (!game.ok()) return state.SkipWithError(("the game did not reach the window: " + game.error).c_str());
  double damaged = 0;
  for (auto _ : state) {
    game.window->SetDamageTracking(true);  // forgets the last frame: this one is drawn whole
    game.world.Step(kFrame);
    damaged += game.window->stats().damaged;
  }
  state.counters["damaged"] = damaged / static_cast<double>(state.iterations());
  state.counters["meshes"] = game.window->stats().drawCalls;
  state.counters["pixels_w"] = game.window->outputWidth();
}
BENCHMARK(BM_WindowFullMotionFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WindowLevelCompleteEntry(benchmark::State& state) {
  WindowGame game(1080, 1920);
  game.Script(
      "tap Canvas/Panels/MainPanel/startFillGame\n"
      "wait 2.6\n"
      "solve\n");
  if (!game.ok()) return state.SkipWithError(("the level did not play: " + game.error).c_str());
  // Steps to the window's first frame, untimed.
  while (!WindowGame::EndWindowShown() && game.world.frameCount() < 100000) game.world.Step(kFrame);
  double damaged = 0;
  for (auto _ : state) {
    game.world.Step(kFrame);
    damaged += game.window->stats().damaged;
  }
  state.counters["damaged"] = damaged / static_cast<double>(state.iterations());
}
// One pass through the entry: its first 72 frames (1.2 s).
BENCHMARK(BM_WindowLevelCompleteEntry)->Unit(benchmark::kMillisecond)->Iterations(72);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SDL_Quit();
  return 0;
}
