#pragma once
// The online windows over a real game: the shipped templates and art, the window layer with the toast
// over it, the player state (Main with its lives and coins), its own store file, the clock fixed, and the
// game server's client talking to a real HTTP server on loopback (GameServerOnLoopback). The daily
// rewards' needs are provided by the fixture: the rewarded video is recorded (and closes at once unless a
// test holds it), toasts go to the real toast and are recorded, the balance is recorded.
// Pictures go to <build>/screens/.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/class_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/offscreen_renderer.hpp"
#include "engine/render/render_classes.hpp"
#include "engine/resources/resources.hpp"
#include "engine/resources/template.hpp"
#include "engine/store/kv_store.hpp"
#include "engine/ui/ui_classes.hpp"
#include "exam/exam_classes.hpp"
#include "flow/player_head.hpp"
#include "gameserver/game_net_work_manager.hpp"
#include "gameserver/gameserver_classes.hpp"
#include "net/main_thread_dispatcher.hpp"
#include "net/messaging.hpp"
#include "player/coins_system.hpp"
#include "player/gameplay_constants.hpp"
#include "player/lives_system.hpp"
#include "player/main.hpp"
#include "player/player_classes.hpp"
#include "rewards/reward_needs.hpp"
#include "rewards/rewards_classes.hpp"
#include "util/service.hpp"
#include "windows/bubble_manager.hpp"
#include "windows/rank_ui_classes.hpp"
#include "windows/shop_classes.hpp"
#include "windows/ui_classes.hpp"
#include "windows/ui_manager.hpp"

namespace online_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A game server on loopback. Each path answers through the handler the test gives (by default 200 with
// the body set by Answer) and keeps the bodies it received (without the four closing zero bytes).
class GameServerOnLoopback {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  GameServerOnLoopback() {
    for (const char* path : {"/rank", "/rank/game/pass", "/turntable/trigger/v2"}) {
      server_.Post(path, [this](const httplib::Request& req, httplib::Response& res) {
        Handler handler;
        {
          std::lock_guard lock(mutex_);
          std::string body = req.body;
          while (!body.empty() && body.back() == '\0') body.pop_back();
          received_[req.path].push_back(body);
          handler = handlers_[req.path];
          if (!handler) {
            res.status = 200;
            res.set_content(answers_[req.path], "application/json");
            return;
          }
        }
        handler(req, res);
      });
    }
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~GameServerOnLoopback() {
    server_.stop();
    thread_.join();
  }
  void Answer(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(body);
    handlers_.erase(path);
  }
  void Handle(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_[path] = std::move(handler);
  }
  std::vector<std::string> Received(const std::string& path) {
    std::lock_guard lock(mutex_);
    return received_[path];
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, std::string> answers_;
  std::map<std::string, Handler> handlers_;
  std::map<std::string, std::vector<std::string>> received_;
};

// The daily rewards' needs as the fixture provides them.
class RecordedRewards final : public RewardNeeds {
 public:
  void ShowRewardVideo(const std::string& key, std::function<void()> callback) override {
    videos.push_back(key);
    if (holdVideo)
      held = std::move(callback);
    else if (callback)
      callback();
  }
  void ShowTips(const std::string& text) override {
    toasts.push_back(text);
    if (BubbleManager::Instance) BubbleManager::Instance->ShowTips(text);
  }
  void SetPlayerMoney(double yuan) override { balances.push_back(yuan); }

  bool holdVideo = false;
  std::function<void()> held;
  std::vector<std::string> videos;
  std::vector<std::string> toasts;
  std::vector<double> balances;
};

class OnlineFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.f / 60.f;

  void SetUp() override {
    static std::atomic<int> counter{0};
    engine::Log::SetConsoleLevel(engine::LogType::Error);
    engine::Log::SetHistoryLimit(4000);
    engine::Log::ClearHistory();
    auto& registry = engine::ClassRegistry::Get();
    engine::RegisterEngineRenderClasses(registry);
    engine::RegisterEngineUiClasses(registry);
    RegisterUiClasses(registry);
    RegisterRankUiClasses(registry);
    RegisterShopClasses(registry);
    RegisterPlayerClasses(registry);
    RegisterExamClasses(registry);
    registry.Register<PlayerHead>("flow", "PlayerHead");
    RegisterGameServerClasses(registry);
    RegisterRewardsClasses(registry);
    engine::Platform::Reset();
    previousRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(fs::path(IDIOM_SOURCE_DIR) / "resources");
    engine::TemplateLoader::ClearCache();
    dir_ = fs::temp_directory_path() /
           ("online_tests_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(dir_);
    ASSERT_TRUE(store.Open(dir_ / "player.db"));
    engine::KeyValueStore::SetDefault(&store);
    engine::Clock::Get().SetFixed(engine::LocalDateTime(2026, 3, 14, 9, 0, 0));
    GameplayConstants::Reset();
    KorvexGames::Thread::MainThreadDispatcher::ResetInstance();
    korvex::MainThreadDispatcher::ResetInstance();

    world = std::make_unique<engine::Engine>();
    auto root = std::make_unique<engine::Node>("Scene");
    root->SetPivot({0, 0});
    root->SetSizeDelta({1080, 1920});
    canvas = root->CreateChild("Canvas");
    canvas->SetAnchors({0, 0}, {1, 1});
    canvas->SetSizeDelta({0, 0});
    world->SetScene(std::move(root));
    home = canvas->CreateChild("Home");
    home->SetAnchors({0, 0}, {1, 1});
    home->SetSizeDelta({0, 0});
    auto player = std::make_unique<engine::Node>("Player");
    main = player->AddComponent<Main>();
    player->AddComponent<LivesSystem>();
    player->AddComponent<CoinsSystem>();
    home->AddChild(std::move(player));
    engine::Node* layer = canvas->CreateChild("Windows");
    layer->SetAnchors({0, 0}, {1, 1});
    layer->SetSizeDelta({0, 0});
    windows = layer->AddComponent<UIManager>();
    windows->Init();
    canvas->AddChild(engine::TemplateLoader::Instantiate("UI/Toast"));

    net::MessagingSettings settings;
    settings.gamePackage = "cn.idiomladder.game";
    settings.deviceUdid = [] { return std::string("udid-online"); };
    messaging_ = std::make_unique<net::Messaging>(settings);
    client = world->persistentRoot()
                 ->CreateChild("GameNetWorkManager")
                 ->AddComponent<GameNet::GameNetWorkManager>();
    client->SetNoticeToast([this](const std::string& text) { rewards.ShowTips(text); });
    Run(kFrame);
    client->SetUrl({server.base()});
  }

  void TearDown() override {
    world.reset();
    messaging_.reset();
    Main::instance = nullptr;
    GameplayConstants::Reset();
    engine::Clock::Get().UseSystem();
    engine::KeyValueStore::SetDefault(nullptr);
    store.Close();
    fs::remove_all(dir_);
    engine::Platform::Reset();
    engine::TemplateLoader::ClearCache();
    engine::Resources::SetRoot(previousRoot_);
    engine::Log::SetConsoleLevel(engine::LogType::Information);
  }

  // Runs frames for `seconds` of game time.
  void Run(float seconds) {
    while (seconds > 1e-6f) {
      const float dt = seconds < kFrame ? seconds : kFrame;
      world->Step(dt);
      seconds -= dt;
    }
  }
  // Runs frames (real time passing for the network) until `done` holds or 10 s have passed.
  bool RunUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      world->Step(kFrame);
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }
  // Lets the network settle: real time passes while frames run, without moving game time far.
  void Settle(int frames = 30) {
    for (int i = 0; i < frames; ++i) {
      std::this_thread::sleep_for(5ms);
      world->Step(kFrame);
    }
  }
  bool Tap(const std::string& path) {
    const bool tapped = world->Tap(path);
    world->Step(kFrame);
    return tapped;
  }
  bool Shown(WindowType type) {
    WindowBase* w = windows->GetWindow(type);
    return w && w->node()->activeSelf();
  }
  // Draws one frame and writes it (frames are not drawn otherwise: the tests run faster).
  void Save(const std::string& name) {
    auto renderer = std::make_unique<engine::OffscreenRenderer>();
    engine::OffscreenRenderer* screen = renderer.get();
    world->SetRenderer(std::move(renderer));
    world->Step(0);
    const fs::path out = fs::path(IDIOM_BINARY_DIR) / "screens" / (name + ".png");
    fs::create_directories(out.parent_path());
    EXPECT_TRUE(screen->SavePNG(out));
    world->SetRenderer(nullptr);
  }

  GameServerOnLoopback server;
  engine::KeyValueStore store;
  RecordedRewards rewards;
  Service<RewardNeeds>::Provision provision_{rewards};
  std::unique_ptr<engine::Engine> world;
  engine::Node* canvas = nullptr;
  engine::Node* home = nullptr;
  Main* main = nullptr;
  UIManager* windows = nullptr;
  GameNet::GameNetWorkManager* client = nullptr;

 private:
  std::unique_ptr<net::Messaging> messaging_;
  fs::path dir_;
  fs::path previousRoot_;
};

}  // namespace online_test
