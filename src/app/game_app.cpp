/*
 * Takes a run from parsed options to an exit status. Run checks the display, the resources and the
 * start-up configuration, opens the save store, starts the online backend and audio, builds a
 * GameRoot and loads the first scene, then hands the engine to RunHeadless or RunWindow. Both
 * create a renderer, give it to the engine and drive the frames. The store, the save notice and
 * the backend are locals of Run declared before the GameRoot, so they outlive the engine and its
 * end-of-frame hook.
 */
#include "app/game_app.hpp"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ads/ads_classes.hpp"
#include "app/canvas_overlay.hpp"
#include "app/engine_test_scene.hpp"
#include "app/game_root.hpp"
#include "app/rating_prompt.hpp"
#include "app/save_notice.hpp"
#include "app/scenes.hpp"
#include "app/script_runner.hpp"
#include "app/window_input.hpp"
#include "app/window_loop.hpp"
#include "app/window_settings.hpp"
#include "config/app_config.hpp"
#include "config/config_classes.hpp"
#include "config/game_config_manager.hpp"
#include "config/lang.hpp"
#include "engine/audio/audio.hpp"
#include "engine/audio/audio_classes.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/offscreen_renderer.hpp"
#include "engine/render/render_classes.hpp"
#include "engine/render/text.hpp"
#include "engine/render/window_renderer.hpp"
#include "engine/resources/resources.hpp"
#include "engine/store/kv_store.hpp"
#include "engine/ui/ui_classes.hpp"
#include "exam/exam_classes.hpp"
#include "flow/flow_classes.hpp"
#include "gameserver/gameserver_classes.hpp"
#include "player/gameplay_constants.hpp"
#include "player/player_classes.hpp"
#include "player/rank_classes.hpp"
#include "puzzle/idiom_manager.hpp"
#include "puzzle/puzzle_classes.hpp"
#include "redpacket/redpacket_classes.hpp"
#include "rewards/rewards_classes.hpp"
#include "tables/tables_classes.hpp"
#include "util/util_classes.hpp"
#include "windows/fps_display.hpp"
#include "windows/rank_ui_classes.hpp"
#include "windows/shop_classes.hpp"
#include "windows/ui_classes.hpp"

namespace app {
namespace fs = std::filesystem;

// An empty variable counts as unset, and a relative XDG_DATA_HOME is skipped, as the XDG rules
// ask. The last fallback depends on the working directory.
fs::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "idiom-ladder";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local/share/idiom-ladder";
  return fs::path("idiom-ladder-data");
}

// Expects the program one folder below the prefix: /usr/bin/idiom-ladder gives the prefix /usr,
// then /usr/share/idiom-ladder/resources if that folder exists, else /usr/resources. argv0 is used
// only when the /proc link cannot be read.
fs::path DefaultResourcesDir(const char* argv0) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) exe = fs::absolute(argv0 ? argv0 : ".", ec);
  fs::path prefix = exe.parent_path().parent_path();
  fs::path installed = prefix / "share/idiom-ladder/resources";
  if (fs::is_directory(installed, ec)) return installed;
  return prefix / "resources";
}

// "540x960" reads as 540, 'x' and 960 and reaches the end of the text. "540x960px" or a trailing
// space leaves characters unread, so eof is not set and the size is refused. Both sides must lie
// between 120 and 8192, limits included.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
  int w = 0, h = 0;
  char x = 0;
  std::istringstream in(text);
  if (!(in >> w >> x >> h) || (x != 'x' && x != 'X') || !in.eof()) return std::nullopt;
  if (w < 120 || h < 120 || w > 8192 || h > 8192) return std::nullopt;
  return std::make_pair(w, h);
}

bool DisplayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// GameRoot's constructor calls this before it creates the engine and registers the scenes.
void RegisterAllClasses() {
  auto& registry = engine::ClassRegistry::Get();
  engine::RegisterEngineRenderClasses(registry);
  engine::RegisterEngineUiClasses(registry);
  engine::RegisterEngineAudioClasses(registry);
  RegisterUtilClasses(registry);
  RegisterPlayerClasses(registry);
  RegisterRankPlayerClasses(registry);
  RegisterPuzzleClasses(registry);
  RegisterUiClasses(registry);
  RegisterShopClasses(registry);
  RegisterRankUiClasses(registry);
  RegisterTablesClasses(registry);
  RegisterConfigClasses(registry);
  RegisterAdsClasses(registry);
  RegisterExamClasses(registry);
  RegisterFlowClasses(registry);
  korvex::RegisterRedPacketClasses(registry);
  RegisterGameServerClasses(registry);
  RegisterRewardsClasses(registry);
  registry.Register<EngineTestScene>("app", "EngineTestScene");
  registry.Register<RatingPrompt>("app", "RatingPrompt");
}

namespace {

void NoDisplayMessage(const std::string& why) {
  std::cerr << "idiom-ladder: cannot open a window (" << why
            << "). To play without a window: idiom-ladder --headless --frames 120 --screenshot shot.png\n";
}

// The node's own Text wins over one further down. A null node and a node without text both give an
// empty string, so expect-text has to check for the missing node itself.
std::string NodeText(const engine::Node* node) {
  if (!node) return {};
  if (auto* t = node->GetComponent<engine::Text>()) return t->text();
  if (auto* t = node->GetComponentInChildren<engine::Text>()) return t->text();
  return {};
}

// A command returns its error message, and an empty string means success. The lambdas hold
// references, so the engine and the renderer must outlive the runner.
void AddHeadlessCommands(ScriptRunner& runner, engine::Engine& engine, engine::OffscreenRenderer& renderer) {
  runner.AddCommand("expect-text", [&engine](const std::string& arg) -> std::string {
    // Only the first space splits: "Canvas/Title Level 3" looks for "Level 3" at Canvas/Title. The
    // expected text may hold spaces, the node path may not.
    size_t space = arg.find(' ');
    if (space == std::string::npos) return "expect-text needs a node path and a text";
    std::string path = arg.substr(0, space), expected = arg.substr(space + 1);
    engine::Node* node = engine.Find(path);
    if (!node) return "no node at '" + path + "'";
    std::string actual = NodeText(node);
    if (actual != expected) return "'" + path + "' shows '" + actual + "', expected '" + expected + "'";
    return {};
  });
  runner.AddCommand("screenshot", [&engine, &renderer](const std::string& file) -> std::string {
    if (file.empty()) return "screenshot needs a file name";
    std::error_code ec;
    if (fs::path(file).has_parent_path()) fs::create_directories(fs::path(file).parent_path(), ec);
    // Draws now, so the picture shows the nodes as the preceding commands left them.
    renderer.RenderFrame(engine.roots());
    if (!renderer.SavePNG(file)) return "cannot write '" + file + "'";
    engine::Log::Info("screenshot written: " + file);
    return {};
  });
}

// Returns 1 when the renderer cannot start or the final screenshot fails, 2 for an unreadable
// script, 3 for a script line that fails and 0 otherwise.
int RunHeadless(const Options& options, engine::Engine& engine) {
  auto renderer = std::make_unique<engine::OffscreenRenderer>(engine::SdlRenderer::kDefaultCanvas, 0.5f);
  if (!renderer->ok()) {
    std::cerr << "idiom-ladder: the offscreen renderer could not start: " << SDL_GetError() << "\n";
    return 1;
  }
  // Taken before the engine receives the pointer below, as the screenshot command still needs the
  // renderer afterwards.
  engine::OffscreenRenderer& offscreen = *renderer;
  // The picture stays between frames: only what changed is drawn again.
  offscreen.SetDamageTracking(true);
  // The canvas is letterboxed into any output, so the game's "screen" is always the canvas.
  engine::Platform::SetScreenSize(static_cast<int>(offscreen.canvasSize().x),
                                  static_cast<int>(offscreen.canvasSize().y));
  engine.SetRenderer(std::move(renderer));
  ScriptRunner runner(engine, 1.f / 60.f);
  AddHeadlessCommands(runner, engine, offscreen);
  AddGameCommands(runner, engine);

  std::vector<ScriptLine> lines;
  if (!options.script.empty()) {
    std::ifstream in(options.script);
    if (!in) {
      std::cerr << "idiom-ladder: cannot read the script '" << options.script << "'\n";
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    lines = ScriptRunner::Parse(text.str());
  }
  // Any count from 0 up is used as given, and these frames run before the script. With the default
  // -1 a script starts at once, while a run without one still gets a single frame.
  int frames = options.frames >= 0 ? options.frames : (lines.empty() ? 1 : 0);
  runner.RunFrames(frames);
  std::string error;
  if (!runner.Run(lines, error)) {
    std::cerr << "idiom-ladder: script " << options.script << ": " << error << "\n";
    return 3;
  }
  if (!options.screenshot.empty()) {
    // Goes through the same command as a script's screenshot, after the script has finished; its
    // line number 0 belongs to no script line.
    std::vector<ScriptLine> shot{{0, "screenshot", options.screenshot}};
    if (!runner.Run(shot, error)) {
      std::cerr << "idiom-ladder: " << error << "\n";
      return 1;
    }
  }
  return 0;
}

int RunWindow(const Options& options, engine::Engine& engine, const fs::path& dataDir) {
  WindowSettings settings(dataDir);
  engine::WindowOptions wo;
  wo.title = "成语登科 · Idiom Ladder";
  wo.width = options.windowWidth;
  wo.height = options.windowHeight;
  wo.fullscreen = options.fullscreen;
  // A size given by the user drops the whole remembered placement, its position included. Without
  // one, the remembered placement replaces the default 540 by 960; fullscreen comes from the
  // options either way.
  if (auto remembered = settings.Load(); remembered && !options.windowSizeGiven) {
    wo.x = remembered->x;
    wo.y = remembered->y;
    wo.width = remembered->width;
    wo.height = remembered->height;
  }
  auto window = engine::WindowRenderer::Create(wo);
  if (!window || !window->ok()) {
    NoDisplayMessage(std::string("the display refused: ") + SDL_GetError());
    return 2;
  }
  // The engine owns the renderer after the move below; this reference serves the input, the loop
  // and the placement query at the end.
  engine::WindowRenderer& renderer = *window;
  // The canvas is letterboxed into any window size, so the game's "screen" is always the canvas.
  engine::Platform::SetScreenSize(static_cast<int>(renderer.canvasSize().x),
                                  static_cast<int>(renderer.canvasSize().y));
  engine.SetRenderer(std::move(window));
  WindowInput input(engine, renderer);
  // SDL sends typed characters as text events only while text input is on.
  SDL_StartTextInput();
  {
    WindowLoop loop(engine, renderer, input);
    loop.Run();
  }
  // Remember the window for the next run (not a fullscreen one: its size is the desktop's).
  Uint32 flags = SDL_GetWindowFlags(renderer.window());
  // A maximized window is not saved either, so the last ordinary placement stays on record.
  if (!(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED))) {
    WindowPlacement p;
    SDL_GetWindowPosition(renderer.window(), &p.x, &p.y);
    SDL_GetWindowSize(renderer.window(), &p.width, &p.height);
    if (!settings.Save(p))
      engine::Log::Warning("the window placement cannot be saved in " + settings.file().string());
  }
  return 0;
}

}  // namespace

// Returns 2 when the run cannot begin (no display, no resources folder, a start-up check that
// fails) and 1 when the first scene cannot be built. Otherwise the status is that of RunHeadless
// or RunWindow.
int Run(const Options& options) {
  if (!options.headless && !DisplayAvailable()) {
    NoDisplayMessage("DISPLAY and WAYLAND_DISPLAY are not set");
    return 2;
  }
  fs::path dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  std::error_code ec;
  if (!fs::is_directory(options.resources, ec)) {
    std::cerr << "idiom-ladder: the resources folder '" << options.resources.string()
              << "' does not exist (give it with --resources)\n";
    return 2;
  }
  engine::Resources::SetRoot(options.resources);
  // The app configuration and the translation tables are what the game cannot start without.
  for (const auto& problem : {KorvexGames::BuildTools::Config::AppConfig::CheckStartup(),
                              KorvexGames::i18n::Lang::CheckStartup()}) {
    // Both checks have already run when the loop starts, but only the first problem found is
    // printed.
    if (problem) {
      std::cerr << "idiom-ladder: " << *problem << "\n";
      return 2;
    }
  }
  IdiomManager::generatedLevels = options.generatedLevel;
  IdiomManager::defaultMany = options.generatedMany;
  IdiomManager::defaultSpaceNum = options.generatedSpaceNum;
  // A failure here is not reported on its own: the store then cannot open its file in the folder,
  // and that is logged below.
  fs::create_directories(dataDir, ec);
  engine::KeyValueStore store;
  if (!store.Open(dataDir / "prefs.db"))
    engine::Log::Error("the save folder '" + dataDir.string() +
                       "' cannot be written; progress is kept in memory only");
  // The default is a plain pointer to a local, so it is cleared again before Run returns normally.
  engine::KeyValueStore::SetDefault(&store);
  engine::Log::Info("saves: " + (dataDir / "prefs.db").string());
  SaveNotice saveNotice(store);  // the toast when progress cannot be saved
  // The store was opened before the notice existed, so a failed opening is passed on by hand.
  if (!store.IsOpen()) saveNotice.OnSavingFailed("the save file cannot be opened");
  // Started before the engine and stopped after it, so no request of the game outlives its server.
  std::unique_ptr<OnlineBackend> online = OnlineBackend::Start(options.backend, dataDir);
  // Set before the GameRoot exists, since its start-up is what calls Init on the
  // GameConfigManager.
  GameConfigManager::configURLOverride = online->configUrl();

  engine::Audio::Init(!options.headless);
  int status = 0;
  {
    GameRoot root;
    engine::Engine& engine = root.engine();
    // Writes of one frame are committed together. Show comes after Commit, so a failure in this
    // commit can be shown in the same frame.
    engine.AddEndOfFrameHook([&store, &saveNotice] {
      store.Commit();
      saveNotice.Show();
    });
    if (options.fps) FpsDisplay::Create(CanvasOverlay(engine));
    int ratingListener = RatingPrompt::Install(engine);
    std::string first = options.scene.empty() ? FirstSceneName() : options.scene;
    if (!engine.LoadScene(first)) {
      std::cerr << "idiom-ladder: the scene '" << first << "' could not be built\n";
      status = 1;
    } else {
      status = options.headless ? RunHeadless(options, engine) : RunWindow(options, engine, dataDir);
    }
    // Reached whether or not the scene loaded, and while the engine still exists.
    RatingPrompt::Uninstall(ratingListener);
  }
  engine::Audio::Shutdown();
  // The GameRoot is gone by now, so this also stores what was written after the last end-of-frame
  // commit, such as during the scenes' teardown.
  store.Commit();
  engine::KeyValueStore::SetDefault(nullptr);
  return status;
}

}  // namespace app
