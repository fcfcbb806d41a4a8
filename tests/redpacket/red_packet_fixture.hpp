/*
 * Sets up and drives tests in which the client's requests travel over real sockets while game time
 * moves only when a test steps it. SetUp() prepares a private store, a fixed clock and fresh
 * singletons, Start() builds the scene and messaging, and InitWith() hands over the server address
 * and starts the login, so they run in that order. Replies arrive on real time, so tests wait for
 * them with StepUntil() and then read the screen by node path. TearDown() takes the pieces apart
 * before the store closes.
 */
#pragma once
// The red-packet interface over a real window layer, the shipped templates and art, the real key-value
// store and the real messaging library talking to a red-packet server on loopback. Pictures can be
// drawn by the offscreen renderer into docs/screens/.
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/platform/clock.hpp"
#include "engine/render/image.hpp"
#include "engine/render/offscreen_renderer.hpp"
#include "engine/render/text.hpp"
#include "engine/store/kv_store.hpp"
#include "engine/ui/input_field.hpp"
#include "net/device_info.hpp"
#include "net/main_thread_dispatcher.hpp"
#include "net/messaging.hpp"
#include "net/network_manager.hpp"
#include "red_packet_server.hpp"
#include "redpacket/red_packet_manager.hpp"
#include "redpacket/redpacket_classes.hpp"
#include "windows/ui_fixture.hpp"

namespace redpacket_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Opens at once, the way the game opens the first packet; counts what the manager asked.
struct Listener : korvex::RedPacketListener {
  // Set by Start() and used unchecked in onOpen(), so it must be in place before InitWith() passes
  // the listener on.
  korvex::RedPacketManager* manager = nullptr;
  int opens = 0, inits = 0;
  korvex::GCLogin last;
  void onOpen() override {
    ++opens;
    engine::KeyValueStore::Default().SetInt(korvex::RedPacketManager::kFirstRedOpenKey, 1);
    manager->OpenRedPacket();
  }
  void onInitSuccess(const korvex::GCLogin& login) override {
    ++inits;
    last = login;
  }
};

class RedPacketFixture : public ui_test::UiFixture {
 protected:
  static constexpr const char* kRoot = "Canvas/RedPacketManager/RedEnvelope/";

  void SetUp() override {
    UiFixture::SetUp();
    korvex::RegisterRedPacketClasses(engine::ClassRegistry::Get());
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep runs in parallel apart; the removal below clears what an
    // earlier run with the same id left.
    dir_ = fs::temp_directory_path() / ("redpacket_" + std::to_string(getpid()) + "_" + info->name());
    fs::remove_all(dir_);
    ASSERT_TRUE(store.Open(dir_ / "player.db"));
    engine::KeyValueStore::SetDefault(&store);
    // Time-based intervals stand still until a test calls Advance().
    engine::Clock::Get().SetFixed(engine::LocalDateTime(2026, 12, 24, 10, 0, 0));
    korvex::DeviceInfo::ResetInstance();
    korvex::MainThreadDispatcher::ResetInstance();
    // A separate class with the same name in another namespace, so it needs its own reset.
    KorvexGames::Thread::MainThreadDispatcher::ResetInstance();
    auto renderer = std::make_unique<engine::OffscreenRenderer>();
    screen = renderer.get();
    world->SetRenderer(std::move(renderer));
  }

  void TearDown() override {
    // Dropped here, not in the destructor: a server held by a derived fixture is destroyed before
    // this class's members, and the client has to go first.
    messaging.reset();
    root.reset();  // the run goes before the store it writes
    world = nullptr;
    korvex::DeviceInfo::ResetInstance();
    engine::Clock::Get().UseSystem();
    engine::KeyValueStore::SetDefault(nullptr);
    store.Close();
    fs::remove_all(dir_);
    UiFixture::TearDown();
  }

  // The game's pieces: a backdrop, the red-packet interface, the toast over it, the messaging service.
  void Start() {
    engine::Node* backdrop = canvas->CreateChild("Backdrop");
    backdrop->SetAnchors({0, 0}, {1, 1});
    backdrop->SetSizeDelta({0, 0});
    backdrop->SetAsFirstSibling();
    backdrop->AddComponent<engine::Image>()->SetSprite("Sprites/main/background");
    auto tree = engine::TemplateLoader::Instantiate("UI/RedPacketManager");
    ASSERT_TRUE(tree);
    manager = canvas->AddChild(std::move(tree))->GetComponent<korvex::RedPacketManager>();
    ASSERT_TRUE(manager);
    toast = AddToast();
    manager->SetToast([this](const std::string& text) {
      // Recorded first, so tests can count messages whatever the toast on screen does.
      toasts.push_back(text);
      if (toast) toast->ShowTips(text);
    });
    manager->SetRealPackName("cn.idiomladder.game");
    listener.manager = manager;
    net::MessagingSettings settings;
    settings.redPacketPackage = "cn.idiomladder.game";
    settings.gamePackage = "cn.idiomladder.game";
    settings.deviceUdid = [] { return korvex::NetworkManager::GetUDID(); };
    // A function, not a value: the token is still empty for /login and is known only from its
    // reply, which later requests must carry.
    settings.deviceToken = [] { return korvex::RedPacketManager::DeviceToken(); };
    messaging = std::make_unique<net::Messaging>(std::move(settings));
    Run(1.f / 60);
  }

  void InitWith(const std::string& base, float failedInterval = 30) {
    manager->Show();
    manager->SetGetRedPacketTips("游戏中答对成语可概率获得红包");
    // A balance of 3000 fen is 30 yuan and just reaches this limit.
    manager->SetMaxCashLimit(30);
    manager->IsOpenLog(true);
    // With failedInterval 5, a test advances the clock by 6 s to let the next query out; with the
    // default 30, by 31 s.
    manager->Init(std::vector<std::string>{base}, &listener, 50, failedInterval);
  }

  // Runs frames (with a little real time for the network) until `pred` holds; false after 10 s.
  template <class Pred>
  bool StepUntil(Pred pred) {
    // Uses the steady clock because the engine's clock is fixed and would never reach a deadline.
    auto end = std::chrono::steady_clock::now() + 10s;
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      world->Step(1.f / 60);
      // At 2 ms or more per frame, 10 s allows about 5000 frames, or some 83 s of game time.
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }
  bool LoggedIn() {
    // Both parts are needed: a failed login also clears loginPending but leaves playerId at 0.
    return StepUntil([this] { return manager->playerId != 0 && !manager->loginPending; });
  }

  // Drops the 7 characters of "Canvas/" because the search starts at the canvas, while Tap()
  // passes the full path to the world.
  engine::Node* Find(const std::string& path) { return canvas->Find(std::string(kRoot).substr(7) + path); }
  bool Shown(const std::string& path) {
    engine::Node* n = Find(path);
    // A node under a hidden parent counts as hidden, and so does a path that does not exist.
    return n && n->activeInHierarchy();
  }
  std::string TextOf(const std::string& path) {
    engine::Node* n = Find(path);
    auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<no text at " + path + ">";
  }
  void Tap(const std::string& path) {
    // A failed assertion leaves only this helper, skipping the frame below; the test itself goes
    // on.
    ASSERT_TRUE(world->Tap(kRoot + path)) << path;
    Run(1.f / 60);
  }
  engine::InputField* Field(const std::string& name) {
    return Find("fillInfo/" + name)->GetComponent<engine::InputField>();
  }
  void Save(const std::string& name) {
    const fs::path out = fs::path(IDIOM_SOURCE_DIR) / "docs/screens" / ("redpacket_" + name + ".png");
    fs::create_directories(out.parent_path());
    world->Step(1.f / 60);
    EXPECT_TRUE(screen->SavePNG(out)) << out;
  }

  engine::KeyValueStore store;
  engine::OffscreenRenderer* screen = nullptr;
  std::unique_ptr<net::Messaging> messaging;
  korvex::RedPacketManager* manager = nullptr;
  BubbleManager* toast = nullptr;
  Listener listener;
  std::vector<std::string> toasts;

 private:
  fs::path dir_;
};

}  // namespace redpacket_test
