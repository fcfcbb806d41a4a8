/*
 * Sends real messages through both network managers to HTTP and TLS servers on loopback, and
 * checks the bytes sent, the outcome, the queued reply and the failure notices. The fixture owns a
 * store, an engine and a messaging object, and a test must step the engine to see a network
 * result, because replies are handed over in its frames. The servers answer on threads of their
 * own, so what they record is read under a lock. The macro has to come before httplib.h, which
 * declares SSLServer only when it is defined.
 */
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT  // the TLS test server
#endif
#include "net/messaging.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/net/test_certificate.hpp"
#include "engine/store/kv_store.hpp"
#include "net/byte_buffer.hpp"
#include "net/main_thread_dispatcher.hpp"
#include "net/network_manager.hpp"
#include "support/loopback.hpp"

namespace {

using namespace std::chrono_literals;
using Kind = net::SendOutcome::Kind;

// What the server saw of the last request.
struct Seen {
  // The /reply route fills this by position, so the order here must match the braces there. A
  // header that was not sent reads as an empty string.
  std::string method, gamePackage, deviceudid, devicetoken, contentType, body;
};

// A real server on a free loopback port with one route per kind of answer.
template <class Server>
class ReplyServer {
 public:
  // The arguments go straight to the server type: none for plain HTTP, the certificate and key
  // paths for TLS.
  template <class... Args>
  explicit ReplyServer(Args&&... args) : server_(std::forward<Args>(args)...) {
    server_.Post("/reply", [this](const httplib::Request& req, httplib::Response& res) {
      {
        // The handler runs on a server thread while the test reads from the main one; the lock
        // covers just the copy, not the answer.
        std::lock_guard lock(mutex_);
        seen_ = {req.method,
                 req.get_header_value("gamePackage"),
                 req.get_header_value("deviceudid"),
                 req.get_header_value("devicetoken"),
                 req.get_header_value("Content-Type"),
                 req.body};
      }
      res.set_content(R"({"id":7})", "application/json");
    });
    server_.Post("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    server_.Post("/nocontent", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    // The body is valid JSON on purpose: if it is not queued, the status decided that and not an
    // unreadable body.
    server_.Post("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content(R"({"id":1})", "application/json");
    });
    // 307 keeps the method and the body, so a client that followed it would end at /reply with a
    // 200 and a queued message, which the outcome table would notice.
    server_.Post("/redirect",
                 [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/reply", 307); });
    server_.Post("/big", [](const httplib::Request&, httplib::Response& res) {
      // 1,048,577 bytes, one more than 1 MiB.
      res.set_content(std::string((1u << 20) + 1, 'x'), "text/plain");
    });
    server_.Post("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      // Holds the answer for up to 3 s, far beyond the 300 ms time-out case. Waiting releases the
      // mutex, so other routes and seen() keep working meanwhile, and the predicate ends the wait
      // early when the server is being destroyed.
      released_.wait_for(lock, 3s, [this] { return stopping_; });
      res.set_content(R"({"late":true})", "application/json");
    });
    // Bound before the thread starts, so Url() has the real port as soon as the constructor
    // returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  // Wakes a handler held in /slow before stopping; otherwise the join could last until its 3 s ran
  // out. The flag is set under the mutex so that a handler just about to wait cannot miss the
  // notification.
  ~ReplyServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path, const std::string& scheme = "http") const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  Seen seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  Server server_;
  int port_ = -1;
  std::thread thread_;
  // Guards seen_ and stopping_.
  std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
  Seen seen_;
};

using test_support::ClosedLoopbackPort;

class Messaging : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleLevel(engine::LogType::Error);
    // The process id keeps test programs running at the same time apart. Tests within one process
    // share the name, hence the removal before opening.
    dir_ = std::filesystem::temp_directory_path() / ("net-messaging-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    ASSERT_TRUE(store_.Open(dir_ / "prefs.db"));
    engine::KeyValueStore::SetDefault(&store_);
    korvex::MainThreadDispatcher::ResetInstance();
    KorvexGames::Thread::MainThreadDispatcher::ResetInstance();
    engine_ = std::make_unique<engine::Engine>();
    MakeMessaging();
  }
  // The client goes before the engine whose frames deliver its results, and the default store is
  // unset before it closes. Both resets do nothing if a test has already dropped the objects.
  void TearDown() override {
    messaging_.reset();
    engine_.reset();
    engine::KeyValueStore::SetDefault(nullptr);
    store_.Close();
    std::filesystem::remove_all(dir_);
    engine::Log::SetConsoleLevel(engine::LogType::Information);
  }
  void MakeMessaging(std::string caFile = {}) {
    net::MessagingSettings settings;
    // The two package names differ so that the gamePackage header tells which network manager sent
    // a message.
    settings.redPacketPackage = "com.fake.package";
    settings.gamePackage = "cn.idiomladder.game";
    settings.deviceUdid = [] { return korvex::NetworkManager::GetUDID(); };
    // Read through the fixture, so a test can set token_ after SetUp and still see it sent.
    settings.deviceToken = [this] { return token_; };
    settings.caFile = std::move(caFile);
    messaging_ = std::make_unique<net::Messaging>(std::move(settings));
    korvex::NetworkManager::Init();
    KXFramework::NetworkManager::Init();
  }
  // Runs frames until the predicate holds (or 15 s pass); false on time-out.
  template <class Pred>
  bool StepUntil(Pred pred) {
    // The predicate is tested before the first frame, so a condition that already holds costs no
    // step. The limit is well above the 5 s request time-outs used here, which lets a slow failure
    // still be reported as an outcome.
    auto end = std::chrono::steady_clock::now() + 15s;
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine_->Step(1.f / 60);
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }
  // Sends one red-packet message and waits for its completion.
  net::SendOutcome SendAndWait(const std::string& url, const std::string& payload = "{}",
                               int timeout = 5000) {
    std::optional<net::SendOutcome> outcome;
    net::Messenger::SendOptions options;
    options.done = [&outcome](const net::SendOutcome& o) { outcome = o; };
    korvex::NetworkManager::SendMessage(url, "login", payload, timeout, std::move(options));
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void. On a time-out the
    // caller gets a default outcome and the test goes on.
    EXPECT_TRUE(StepUntil([&] { return outcome.has_value(); })) << "no completion for " << url;
    return outcome.value_or(net::SendOutcome{});
  }

  std::filesystem::path dir_;
  engine::KeyValueStore store_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<net::Messaging> messaging_;
  std::string token_;
};

TEST_F(Messaging, AMessageIsAPostOfThePayloadAndFourZeroBytesWithTheTwoHeaders) {
  ReplyServer<httplib::Server> server;
  token_ = "tok-123";
  net::SendOutcome outcome = SendAndWait(server.Url("/reply"), "{}");
  EXPECT_EQ(outcome.kind, Kind::Reply);
  EXPECT_EQ(outcome.statusCode, 200);

  Seen seen = server.seen();
  EXPECT_EQ(seen.method, "POST");
  // The length is given because a plain C string would end at the first zero: 2 bytes of payload
  // and 4 zeros make 6.
  EXPECT_EQ(seen.body, std::string("{}\0\0\0\0", 6));
  EXPECT_EQ(seen.gamePackage, "com.fake.package");
  EXPECT_EQ(seen.deviceudid, store_.GetString("__CommonUtils_UDID___"));
  // Without this, an empty header and an empty stored value would pass the comparison above.
  EXPECT_FALSE(seen.deviceudid.empty());
  EXPECT_EQ(seen.devicetoken, "tok-123");

  ASSERT_TRUE(korvex::NetworkManager::HasBufferedMessage());
  auto reply = korvex::NetworkManager::GetBufferedMessage();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->Type, "login");
  EXPECT_EQ(reply->Payload, R"({"id":7})");
  EXPECT_FALSE(korvex::NetworkManager::HasBufferedMessage());

  // The game-server copy reports the real package and has a buffer of its own.
  std::optional<net::SendOutcome> game;
  KXFramework::NetworkManager::SendMessage(server.Url("/reply"), "GCData_Rank", R"({"rankType":1})", 5000,
                                           {false, [&](const net::SendOutcome& o) { game = o; }});
  ASSERT_TRUE(StepUntil([&] { return game.has_value(); }));
  EXPECT_EQ(server.seen().gamePackage, "cn.idiomladder.game");
  EXPECT_EQ(server.seen().body, std::string(R"({"rankType":1})") + std::string(4, '\0'));
  // The reply is looked for in the other buffer first, to show that it did not land there.
  EXPECT_FALSE(korvex::NetworkManager::HasBufferedMessage());
  ASSERT_TRUE(KXFramework::NetworkManager::HasBufferedMessage());
  EXPECT_EQ(KXFramework::NetworkManager::GetBufferedMessage()->Type, "GCData_Rank");
}

// Every way a request can end: what is queued, how many failure notices, what its completion says.
TEST_F(Messaging, EachOutcomeQueuesNotifiesAndCompletesAsItShould) {
  ReplyServer<httplib::Server> server;
  // The certificate names the very address the client connects to, so the refusal comes from its
  // issuer and not from a host mismatch.
  engine::test::TestCertificate cert("IP:127.0.0.1");
  ReplyServer<httplib::SSLServer> untrusted(cert.CertPath().c_str(), cert.KeyPath().c_str());
  int notices = 0;
  korvex::NetworkManager::AddErrorHandler([&] { ++notices; });

  struct Case {
    std::string name, url;
    int timeout;
    Kind kind;
    // -1 goes with each Failure, even for the 500 where the server did answer with a status.
    int status;
    bool queued;
    int notices;
  };
  const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/reply";
  // A notice goes with Failure alone: an answer without a usable body is NoReply, which queues
  // nothing and stays silent.
  const Case cases[] = {
      {"200 with a body", server.Url("/reply"), 5000, Kind::Reply, 200, true, 0},
      {"200 without a body", server.Url("/empty"), 5000, Kind::NoReply, 200, false, 0},
      {"204", server.Url("/nocontent"), 5000, Kind::NoReply, 204, false, 0},
      {"a redirect is not followed", server.Url("/redirect"), 5000, Kind::NoReply, 307, false, 0},
      {"500", server.Url("/fail"), 5000, Kind::Failure, -1, false, 1},
      {"unreachable", closed, 5000, Kind::Failure, -1, false, 1},
      {"time-out", server.Url("/slow"), 300, Kind::Failure, -1, false, 1},
      {"a body over 1 MiB", server.Url("/big"), 5000, Kind::Failure, -1, false, 1},
      {"a certificate nobody vouches for", untrusted.Url("/reply", "https"), 5000, Kind::Failure, -1, false,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The handler stays registered through the loop, so the count starts again for each case.
    notices = 0;
    net::SendOutcome outcome = SendAndWait(c.url, "{}", c.timeout);
    for (int i = 0; i < 3; ++i) engine_->Step(1.f / 60);  // nothing more arrives later
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(outcome.statusCode, c.status);
    EXPECT_EQ(notices, c.notices);
    EXPECT_EQ(korvex::NetworkManager::HasBufferedMessage(), c.queued);
    // The condition does the work: it empties the buffer so that a reply from this case cannot
    // count for the next.
    while (korvex::NetworkManager::GetBufferedMessage()) {
    }
  }
}

TEST_F(Messaging, RepliesWaitForTheConsumerAndComeOneAtATimeOnTheMainThread) {
  ReplyServer<httplib::Server> server;
  int done = 0;
  for (int i = 0; i < 3; ++i)
    korvex::NetworkManager::SendMessage(server.Url("/reply"), "r" + std::to_string(i), "{}", 5000,
                                        {false, [&](const net::SendOutcome&) { ++done; }});
  // Nothing reaches the buffer before the main thread runs a frame.
  std::this_thread::sleep_for(300ms);
  // No frame has run during the sleep, so replies that have already arrived are still waiting for
  // the main thread.
  EXPECT_FALSE(korvex::NetworkManager::HasBufferedMessage());
  ASSERT_TRUE(StepUntil([&] { return done == 3; }));
  // Not polled for a while: the replies stay.
  for (int i = 0; i < 10; ++i) engine_->Step(1.f / 60);
  std::set<std::string> types;
  while (auto m = korvex::NetworkManager::GetBufferedMessage()) types.insert(m->Type);
  // Three different types also show that no reply was lost or delivered twice in place of another.
  EXPECT_EQ(types, (std::set<std::string>{"r0", "r1", "r2"}));  // in any order
}

TEST_F(Messaging, TheGameServerReplacesOnlyItsOwnNotice) {
  int red = 0, gameA = 0, gameB = 0;
  korvex::NetworkManager::AddErrorHandler([&] { ++red; });
  KXFramework::NetworkManager::SetErrorHandler([&] { ++gameA; });
  // Setting a handler replaces the earlier one, so gameA must stay at 0 while gameB counts the
  // failure.
  KXFramework::NetworkManager::SetErrorHandler([&] { ++gameB; });
  const std::string closed = "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/rank";
  bool finished = false;
  KXFramework::NetworkManager::SendMessage(closed, "GCData_Rank", "{}", 5000,
                                           {false, [&](const net::SendOutcome&) { finished = true; }});
  ASSERT_TRUE(StepUntil([&] { return finished; }));
  EXPECT_EQ(gameA, 0);
  EXPECT_EQ(gameB, 1);
  EXPECT_EQ(red, 0);
  // The same dead address through the other manager: its own notice rises to 1 and the game
  // server's stays at 1.
  SendAndWait(closed);
  EXPECT_EQ(red, 1);
  EXPECT_EQ(gameB, 1);
}

TEST_F(Messaging, PersonalDataGoesOnlyOverHttpsOrLoopback) {
  int notices = 0;
  korvex::NetworkManager::AddErrorHandler([&] { ++notices; });
  std::optional<net::SendOutcome> outcome;
  korvex::NetworkManager::SendMessage("http://cash.example.com/cash/trigger/v2", "cash/trigger/v2",
                                      R"({"phoneNumber":"13800000000"})", 5000,
                                      {true, [&](const net::SendOutcome& o) { outcome = o; }});
  // No frame is stepped between the send and this check, so the completion must have run inside
  // SendMessage.
  ASSERT_TRUE(outcome);  // refused at once, before anything is sent
  EXPECT_EQ(outcome->kind, Kind::Failure);
  EXPECT_EQ(notices, 1);

  ReplyServer<httplib::Server> server;
  // Cleared so that the wait below cannot be satisfied by the refusal above.
  outcome.reset();
  korvex::NetworkManager::SendMessage(server.Url("/reply"), "cash/trigger/v2", "{}", 5000,
                                      {true, [&](const net::SendOutcome& o) { outcome = o; }});
  ASSERT_TRUE(StepUntil([&] { return outcome.has_value(); }));
  EXPECT_EQ(outcome->kind, Kind::Reply);

  // The whole host has to match. A loopback name as the start of a longer host, in the path or
  // before other labels does not count, and a user part before the @ is skipped.
  for (auto [url, loopback] : std::vector<std::pair<std::string, bool>>{
           {"http://127.0.0.1:80/x", true},
           {"http://localhost/x", true},
           {"http://[::1]:8080/x", true},
           {"http://user@127.0.0.1/x", true},
           {"http://127.0.0.1.evil.com/x", false},
           {"http://evil.com/127.0.0.1", false},
           {"http://localhost.evil.com/x", false},
           {"http://evil.com@localhost.evil.com/x", false},
       })
    EXPECT_EQ(net::Messenger::IsLoopback(url), loopback) << url;
}

TEST_F(Messaging, QuittingWithARequestInFlightDropsItSafely) {
  ReplyServer<httplib::Server> server;
  bool completed = false;
  korvex::NetworkManager::SendMessage(server.Url("/slow"), "login", "{}", 5000,
                                      {false, [&](const net::SendOutcome&) { completed = true; }});
  // Gives the request time to reach /slow, which holds it far longer than this.
  std::this_thread::sleep_for(100ms);
  messaging_.reset();  // the client aborts the transfer; nothing may run afterwards
  // Anything already handed to the dispatcher would run in these frames and set the flag.
  for (int i = 0; i < 10; ++i) engine_->Step(1.f / 60);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(korvex::NetworkManager::HasBufferedMessage());

  // The dispatcher going first (the engine shuts down) drops a late reply instead of touching it.
  MakeMessaging();
  korvex::NetworkManager::SendMessage(server.Url("/slow"), "login", "{}", 5000,
                                      {false, [&](const net::SendOutcome&) { completed = true; }});
  // The opposite order to the first half: the engine goes while the request is still out, and the
  // client follows.
  engine_.reset();
  std::this_thread::sleep_for(100ms);
  messaging_.reset();
  EXPECT_FALSE(completed);
}

TEST(ByteBuffer, WritesReadsAndCompacts) {
  net::ByteBuffer b(8);
  b.Put(std::string_view("abcdef"));
  b.PutShort(0x1234);
  // Six letters and a two-byte short fill the buffer exactly.
  EXPECT_EQ(b.Length(), 8u);
  b.SetPosition(4);
  std::vector<uint8_t> two(2);
  EXPECT_EQ(b.Get(two), 2u);
  EXPECT_EQ(two, (std::vector<uint8_t>{'e', 'f'}));
  // Reading two bytes from position 4 moves it to 6, which leaves the short.
  EXPECT_EQ(b.Remaining(), 2u);
  b.Compact();
  // Compacting drops the six bytes before the position, and the short turns out to be stored high
  // byte first.
  EXPECT_EQ(b.bytes(), (std::vector<uint8_t>{0x12, 0x34}));
  b.SetPosition(2);
  b.Compact();  // nothing left to read
  EXPECT_EQ(b.Length(), 0u);
  EXPECT_FALSE(b.HasRemaining());
  // Compacting before any read keeps every byte, and what is written next goes after them.
  b.Put(std::string_view("xy"));
  b.Flip();
  b.Compact();
  b.Put(std::string_view("z"));
  EXPECT_EQ(b.bytes(), (std::vector<uint8_t>{'x', 'y', 'z'}));
  // The same framing the server saw in the first test: the payload, then four zeros.
  EXPECT_EQ(net::Messenger::Frame("{}"), std::string("{}\0\0\0\0", 6));
}

}  // namespace
