/*
 * Runs the game-server client against a small HTTP server on loopback and checks how message names
 * become paths, how an answer ends a request and how replies are spread over frames. A test sets
 * the body for a path, sends a request object and steps the engine until the end callback reports
 * the result. Replies arrive in real time from other threads but are handled during engine steps,
 * so waiting means stepping and sleeping in turn. The log history, the default store and the
 * dispatchers are shared by the whole process, so the fixture prepares them before each test.
 */
#include "gameserver/game_net_work_manager.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/store/kv_store.hpp"
#include "net/main_thread_dispatcher.hpp"
#include "net/messaging.hpp"
#include "net/network_manager.hpp"

namespace {

using namespace std::chrono_literals;
using GameNet::RequestEnd;

// The reply name swaps the leading CG for GC. The path then drops the GCData part, lower-cases the
// rest and turns underscores into slashes, so CGData_Turntable_Trigger_v2 becomes
// GCData_Turntable_Trigger_v2 and then /turntable/trigger/v2. A request without fields is still
// sent as an empty JSON object.
TEST(GameServerMessages, TheClassNameGivesTheReplyAndThePath) {
  EXPECT_EQ(GameNet::ReplyName("CGData_Rank"), "GCData_Rank");
  EXPECT_EQ(GameNet::PathOf("GCData_Rank"), "/rank");
  EXPECT_EQ(GameNet::PathOf("GCData_Rank_Game_Pass"), "/rank/game/pass");
  EXPECT_EQ(GameNet::PathOf(GameNet::ReplyName("CGData_Turntable_Trigger_v2")), "/turntable/trigger/v2");
  GameNet::CGData_Rank rank;
  rank.userID = 32091180;
  rank.rankType = 2;
  EXPECT_EQ(GameNet::RequestText(rank), R"({"userID":32091180,"rankType":2})");
  EXPECT_EQ(GameNet::RequestText(GameNet::CGData_Turntable_Trigger_v2{}), "{}");
}

// A game server on loopback: each path answers the body the test sets and keeps what it received.
class FakeGameServer {
 public:
  FakeGameServer() {
    for (const char* path : {"/rank", "/rank/game/pass", "/turntable/trigger/v2"}) {
      server_.Post(path, [this](const httplib::Request& req, httplib::Response& res) {
        // Requests are served on the server's threads while the test thread sets answers and reads
        // the log, so both containers are touched only under this lock.
        std::lock_guard lock(mutex_);
        received_.push_back(req.path + " " + req.body);
        res.status = 200;
        // A path without a set answer gets an empty body, because operator[] creates an empty
        // string for it.
        res.set_content(answers_[req.path], "application/json");
      });
    }
    // Binding happens here and not on the thread, so the port is known before anyone can ask for
    // base().
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~FakeGameServer() {
    // stop() makes the listening call return, without which join() would wait forever. The join is
    // required too, since destroying a thread that is still joinable terminates the program.
    server_.stop();
    thread_.join();
  }
  void Answer(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(body);
  }
  // Returns a copy made under the lock, so the caller can inspect it while further requests
  // arrive.
  std::vector<std::string> received() {
    std::lock_guard lock(mutex_);
    return received_;
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, std::string> answers_;
  std::vector<std::string> received_;
};

class GameServerClient : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleLevel(engine::LogType::Error);
    engine::Log::SetHistoryLimit(2000);
    engine::Log::ClearHistory();
    // The process id keeps test processes that run at the same time out of each other's store, and
    // the removal clears what an earlier run may have left.
    dir_ = std::filesystem::temp_directory_path() / ("gameserver-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    ASSERT_TRUE(store_.Open(dir_ / "prefs.db"));
    // The store becomes the default before the engine and the client are created, so whatever they
    // read at start comes from this empty store.
    engine::KeyValueStore::SetDefault(&store_);
    KorvexGames::Thread::MainThreadDispatcher::ResetInstance();
    korvex::MainThreadDispatcher::ResetInstance();
    engine_ = std::make_unique<engine::Engine>();
    net::MessagingSettings settings;
    settings.gamePackage = "cn.idiomladder.game";
    settings.deviceUdid = [] { return std::string("udid-1"); };
    messaging_ = std::make_unique<net::Messaging>(settings);
    engine::Node* node = engine_->persistentRoot()->CreateChild("GameNetWorkManager");
    manager_ = node->AddComponent<GameNet::GameNetWorkManager>();
    manager_->SetNoticeToast([this](const std::string& text) { toasts_.push_back(text); });
    engine_->Step(1.f / 60);
    manager_->SetUrl({server_.base()});
  }
  // Goes backwards through the set-up: the client and the engine go first while the store is still
  // open, then the default pointer is cleared before the store closes, and the directory is
  // removed last.
  void TearDown() override {
    messaging_.reset();
    engine_.reset();
    engine::KeyValueStore::SetDefault(nullptr);
    store_.Close();
    std::filesystem::remove_all(dir_);
    engine::Log::SetHistoryLimit(0);
    engine::Log::SetConsoleLevel(engine::LogType::Information);
  }
  template <class T>
  RequestEnd SendAndSettle(const T& data) {
    // Stays empty until the callback runs, which tells no answer yet apart from every RequestEnd
    // value. After 15 s without one the helper records a failure and returns Failed, so even a
    // test that expects Failed does not pass on a timeout.
    std::optional<RequestEnd> end;
    manager_->SendMessage(data, [&](RequestEnd e) { end = e; });
    auto until = std::chrono::steady_clock::now() + 15s;
    while (!end && std::chrono::steady_clock::now() < until) {
      engine_->Step(1.f / 60);
      std::this_thread::sleep_for(2ms);
    }
    EXPECT_TRUE(end.has_value());
    return end.value_or(RequestEnd::Failed);
  }

  // Declared first and therefore destroyed last, so the server outlives the engine and the client
  // that talk to it.
  FakeGameServer server_;
  std::filesystem::path dir_;
  engine::KeyValueStore store_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<net::Messaging> messaging_;
  GameNet::GameNetWorkManager* manager_ = nullptr;
  std::vector<std::string> toasts_;
};

TEST_F(GameServerClient, RepliesReachTheirHandlerAndNoticesBecomeToasts) {
  std::vector<GameNet::GCData_Rank> ranks;
  manager_->handler().AddHandler("GCData_Rank", [&](const GameNet::GCData& d) {
    ranks.push_back(dynamic_cast<const GameNet::GCData_Rank&>(d));
  });
  // A second handler under the same name is refused with a log line and the first one stays; the
  // refused one would fail the test if it ever ran.
  manager_->handler().AddHandler("GCData_Rank",
                                 [&](const GameNet::GCData&) { ADD_FAILURE() << "second handler"; });
  EXPECT_TRUE(engine::Log::HistoryContains("重复key值"));

  // "TIP:" inside a nickname is data, not a notice.
  server_.Answer("/rank",
                 R"({"selfRank":3,"rankList":[{"nickname":"TIP:小明","icon":"4","param":88,"rankType":1}]})");
  GameNet::CGData_Rank request;
  request.userID = 7;
  EXPECT_EQ(SendAndSettle(request), RequestEnd::Handled);
  ASSERT_EQ(ranks.size(), 1u);
  ASSERT_EQ(ranks[0].rankList.size(), 1u);
  EXPECT_EQ(ranks[0].rankList[0].nickname, "TIP:小明");
  EXPECT_EQ(ranks[0].rankList[0].param, 88);
  // The body arrives with four zero bytes after the JSON. They are built by count because a plain
  // literal would end at the first zero. The rankType of 1 is the default, as only userID was set.
  EXPECT_EQ(server_.received().back(),
            std::string(R"(/rank {"userID":7,"rankType":1})") + std::string(4, '\0'));
  EXPECT_TRUE(manager_->message().empty());

  // A body that starts with "TIP:" is the server's notice.
  server_.Answer("/turntable/trigger/v2", "TIP:今日转盘次数已用尽");
  EXPECT_EQ(SendAndSettle(GameNet::CGData_Turntable_Trigger_v2{}), RequestEnd::Notice);
  EXPECT_EQ(toasts_, std::vector<std::string>{"今日转盘次数已用尽"});
  EXPECT_EQ(server_.received().back(), "/turntable/trigger/v2 {}" + std::string(4, '\0'));

  // The level pass has no reply class: an information line, never an error.
  server_.Answer("/rank/game/pass", "{}");
  GameNet::CGData_Rank_Game_Pass pass;
  pass.passedID = 12;
  EXPECT_EQ(SendAndSettle(pass), RequestEnd::Unreadable);
  bool sawErrorNull = false;
  // The history is walked by hand because the severity of the line matters here as well as its
  // text.
  for (const auto& m : engine::Log::History()) {
    if (m.text == "Error NullGCData_Rank_Game_Pass") {
      sawErrorNull = true;
      EXPECT_EQ(m.type, engine::LogType::Information);
    }
  }
  EXPECT_TRUE(sawErrorNull);

  // Garbage for a known class is dropped, the handler not run.
  server_.Answer("/rank", "<html>login page</html>");
  EXPECT_EQ(SendAndSettle(request), RequestEnd::Unreadable);
  EXPECT_EQ(ranks.size(), 1u);
}

TEST_F(GameServerClient, OneReplyPerFrameAndAFailureEmptiesTheOutstandingList) {
  int handled = 0;
  manager_->handler().AddHandler("GCData_Rank", [&](const GameNet::GCData&) { ++handled; });
  server_.Answer("/rank", R"({"rankList":[]})");
  int settled = 0;
  // All three requests leave before the next step, so their replies can pile up and the limit of
  // one per frame has something to act on.
  for (int i = 0; i < 3; ++i) manager_->SendMessage(GameNet::CGData_Rank{}, [&](RequestEnd) { ++settled; });
  // Let all three replies reach the buffer without a frame running the dispatch more than once each.
  auto until = std::chrono::steady_clock::now() + 10s;
  while (KXFramework::NetworkManager::Current()->HasBufferedMessage() == false &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(5ms), engine_->Step(1.f / 60);
  // Sleeps without stepping, so the remaining replies can arrive while no frame takes any of them.
  std::this_thread::sleep_for(200ms);
  engine_->Step(1.f / 60);  // delivers the rest into the buffer and dispatches one
  // The count is taken between two steps, so the difference is what a single frame handled. Five
  // more steps are then more than enough for what is left of the three.
  int before = handled;
  engine_->Step(1.f / 60);
  EXPECT_LE(handled - before, 1);
  for (int i = 0; i < 5; ++i) engine_->Step(1.f / 60);
  EXPECT_EQ(handled, 3);
  EXPECT_EQ(settled, 3);

  manager_->SetUrl({"http://127.0.0.1:1"});
  // Sent without a callback and left outstanding, so the empty message list at the end shows that
  // a failure clears earlier requests as well as the one that failed.
  manager_->SendMessage(GameNet::CGData_Rank_Game_Pass{});
  EXPECT_EQ(SendAndSettle(GameNet::CGData_Rank{}), RequestEnd::Failed);
  EXPECT_TRUE(manager_->message().empty());
}

// The duplicate is dealt with during the step, not when it is added, so a frame has to run before
// the log line appears. Instance must still be the first manager, which holds the handlers and the
// address.
TEST_F(GameServerClient, ASecondManagerRemovesItself) {
  engine::Node* other = engine_->persistentRoot()->CreateChild("Another");
  other->AddComponent<GameNet::GameNetWorkManager>();
  engine_->Step(1.f / 60);
  EXPECT_TRUE(engine::Log::HistoryContains("tow manager is exists delete the second"));
  EXPECT_EQ(GameNet::GameNetWorkManager::Instance(), manager_);
}

}  // namespace
