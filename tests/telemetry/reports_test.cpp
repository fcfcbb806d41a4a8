/*
 * Checks how error and event reports are framed, filtered and sent over HTTP, using a local server
 * that records each request. An error goes from the engine log through the ErrorReport listener,
 * which may drop it, to the HttpReport channel and on to the server; an event goes straight from
 * its JSON text to the channel. Sending is asynchronous, so tests wait for the expected number of
 * bodies and then a little longer to catch surplus ones. The engine clock is fixed and moved by
 * hand, which makes the time-based limits repeatable.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/net/http_client.hpp"
#include "engine/platform/clock.hpp"
#include "telemetry/error_report.hpp"
#include "telemetry/event_report.hpp"

namespace {

using namespace std::chrono_literals;
using KorvexGames::Net::ErrorReport;
using KorvexGames::Net::EventReport;
using KorvexGames::Net::HttpReport;

// A payload of up to 32763 bytes gets four zero bytes behind it, giving at most 32767 in all, the
// largest signed 16-bit value. A longer one gets two zero bytes, the total size as four big-endian
// bytes, the payload and two more zero bytes. For 32764 that is 2 + 4 + 32764 + 2 = 32772, or
// 0x8004, and for 70000 it is 70008, or 0x11178.
TEST(ReportFraming, ShortBodiesEndInFourZerosLongOnesCarryTheirLength) {
  struct Case {
    size_t payload, body;
    std::string head;  // the first bytes of the body
  };
  // The long heads pass an explicit length of 6, because a string built from the literal alone
  // would stop at its first zero byte.
  const Case cases[] = {
      {0, 4, std::string(4, '\0')},
      {10, 14, "xxxxxxxxxx"},
      {32763, 32767, "xxxx"},
      {32764, 32772, std::string("\0\0\0\0\x80\x04", 6)},
      {70000, 70008, std::string("\0\0\0\x01\x11\x78", 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    std::string body = HttpReport::Frame(std::string(c.payload, 'x'));
    ASSERT_EQ(body.size(), c.body);
    EXPECT_EQ(body.substr(0, c.head.size()), c.head);
    if (c.payload <= 32763) {
      EXPECT_EQ(body.substr(c.payload), std::string(4, '\0'));
    } else {
      EXPECT_EQ(body.substr(body.size() - 2), std::string(2, '\0'));
      EXPECT_EQ(body.substr(6, c.payload), std::string(c.payload, 'x'));
    }
  }
}

// A real report server on loopback that keeps every body it gets.
class ReportServer {
 public:
  ReportServer() {
    // Runs on the server's threads while the test reads from its own, so bodies_ is touched only
    // under mutex_.
    auto keep = [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      bodies_.push_back({req.path, req.body, req.get_header_value("deviceudid")});
      res.status = 200;
    };
    server_.Post("/log/event", keep);
    server_.Post("/log/MusicError", keep);
    // The system picks a free port, and it is bound before the thread starts, so Url() is right as
    // soon as the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~ReportServer() {
    // Has to come before the join: the thread sits in listen_after_bind until the server is
    // stopped.
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  struct Body {
    std::string path, body, udidHeader;
  };
  // Returns a copy as soon as at least n bodies are there, or whatever has arrived after 10
  // seconds. A timeout isn't reported, so callers must check the size themselves.
  std::vector<Body> WaitFor(size_t n) {
    auto end = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < end) {
      {
        std::lock_guard lock(mutex_);
        if (bodies_.size() >= n) return bodies_;
      }
      std::this_thread::sleep_for(5ms);
    }
    std::lock_guard lock(mutex_);
    return bodies_;
  }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Body> bodies_;
};

class ErrorReports : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleLevel(engine::LogType::Information);
    engine::Log::SetConsoleLevel(engine::LogType::Error);
    engine::Log::SetHistoryLimit(1000);
    engine::Log::ClearHistory();
    // Sets local time and epoch milliseconds together, so the Time line of a report doesn't depend
    // on the machine's time zone. The number is 01:00 UTC, which is 09:00 at UTC+8.
    engine::Clock::Get().SetFixed(engine::LocalDateTime(2026, 12, 24, 9, 0, 0), 1798074000000);
    ErrorReport::Settings settings;
    settings.url = server_.Url("/log/MusicError");
    // Asked when an error comes in, not just once here, so a test can flip on_ halfway through.
    settings.switchedOn = [this] { return on_; };
    settings.packageId = "cn.idiomladder.game";
    settings.appVersion = "1.2.0";
    settings.udid = "engine-udid";
    settings.idfa = "0123456789abcdef";
    report_ = std::make_unique<ErrorReport>(channel_, settings);
    report_->DoSomething();
  }
  void TearDown() override {
    report_.reset();
    engine::Clock::Get().UseSystem();
    engine::Log::SetHistoryLimit(0);
    engine::Log::SetConsoleLevel(engine::LogType::Information);
  }
  // Moves the clock first, so seconds is the gap since the previous error and not a time of day.
  void ErrorAt(double seconds, const std::string& condition) {
    engine::Clock::Get().Advance(seconds);
    engine::Log::Error(condition);
  }

  engine::Engine engine_;  // the main thread, and the frame that delivers other threads' lines
  ReportServer server_;
  engine::HttpClient client_;
  // Built from client_, so it must be declared after it: members are built in declaration order
  // and destroyed in reverse.
  HttpReport channel_{client_};
  std::unique_ptr<ErrorReport> report_;
  bool on_ = true;
};

// On the fixed clock the errors fall at 0, 0.05, 0.13, 1.13 and 2.13 seconds. Only the first and
// the last are sent: the second and third follow another error too closely, and the fourth repeats
// a condition already reported.
TEST_F(ErrorReports, ABurstYieldsItsFirstAndAConditionIsReportedOncePerRun) {
  ErrorAt(0, "NullReferenceException: a");
  ErrorAt(0.05, "NullReferenceException: b");  // 50 ms after the first: skipped
  ErrorAt(0.08, "NullReferenceException: c");  // 80 ms after the second: skipped too
  ErrorAt(1.0, "NullReferenceException: a");   // known condition: skipped
  engine::Log::Warning("only a warning");
  ErrorAt(1.0, "ArgumentException: d");
  server_.WaitFor(2);
  // WaitFor(2) returns at the second body, so a wrongly sent third one needs this time to show up
  // in the next call.
  std::this_thread::sleep_for(200ms);  // nothing else arrives
  auto bodies = server_.WaitFor(2);
  ASSERT_EQ(bodies.size(), 2u);
  for (const auto& b : bodies) {
    EXPECT_EQ(b.path, "/log/MusicError");
    EXPECT_EQ(b.udidHeader, "");  // reports carry no headers of their own
    ASSERT_GE(b.body.size(), 4u);
    EXPECT_EQ(b.body.substr(b.body.size() - 4), std::string(4, '\0'));
  }
  // The two reports travel side by side and may arrive in either order.
  if (bodies[0].body.find("ArgumentException") != std::string::npos) std::swap(bodies[0], bodies[1]);
  const std::string& first = bodies[0].body;
  EXPECT_TRUE(
      first.starts_with("APPIdentifier:cn.idiomladder.game\nAppVersion:1.2.0\nUDID:engine-udid\n"
                        "IDFA:0123456789abcdef\nIMEI:\nTime:2026-12-24 09:00:00"))
      << first;
  EXPECT_NE(first.find("\nErrorCondition:NullReferenceException: a\nErrorStackTrace"), std::string::npos);
  EXPECT_NE(bodies[1].body.find("ErrorCondition:ArgumentException: d"), std::string::npos);
  // The log names the condition, never the device header.
  EXPECT_TRUE(engine::Log::HistoryContains("错误日志汇报:NullReferenceException: a"));
  EXPECT_FALSE(engine::Log::HistoryContains("UDID:engine-udid"));
}

TEST_F(ErrorReports, NothingIsSentWhenSwitchedOffOrFromAWorkerThread) {
  on_ = false;
  ErrorAt(1, "Off: a");
  on_ = true;
  // Joined before the frame below, so the worker's line is already waiting when Step hands it out.
  std::thread([] { engine::Log::Error("Worker: b"); }).join();
  engine_.Step(1.f / 60);  // delivers the worker's line to the listeners
  ErrorAt(1, "Main: c");
  server_.WaitFor(1);
  std::this_thread::sleep_for(200ms);  // nothing else arrives
  auto bodies = server_.WaitFor(1);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_NE(bodies[0].body.find("ErrorCondition:Main: c"), std::string::npos);
}

TEST_F(ErrorReports, AFloodOfDistinctErrorsIsCappedPerMinuteAndInMemory) {
  // Half a second between errors is wide enough to escape the burst rule, and each text is new, so
  // the cap per minute is what holds the number down.
  for (int i = 0; i < 40; ++i) {  // 40 distinct errors within 20 s
    engine::Clock::Get().Advance(0.5);
    report_->AddError("Flood " + std::to_string(i), "stack of flood " + std::to_string(i));
  }
  server_.WaitFor(ErrorReport::kMaxReportsPerMinute);
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(server_.WaitFor(ErrorReport::kMaxReportsPerMinute).size(),
            static_cast<size_t>(ErrorReport::kMaxReportsPerMinute));
  for (int i = 0; i < 2000; ++i) {
    // Each step of 61 seconds opens a new minute, so the cap per minute no longer applies and only
    // the limit on remembered conditions bounds reported().
    engine::Clock::Get().Advance(61);
    report_->AddError("Distinct " + std::to_string(i), "stack " + std::to_string(i));
  }
  EXPECT_LE(report_->reported(), ErrorReport::kMaxConditions);
}

TEST(EventReports, AnEventIsItsJsonTextFramedToTheEventEndpoint) {
  ReportServer server;
  engine::HttpClient client;
  EventReport events(client, server.Url("/log/event"));
  const std::string text = R"({"eventName":"Level","userInfo":{},"parameters":{"levelId":"3"}})";
  events.SendEvent(text);
  auto bodies = server.WaitFor(1);
  ASSERT_EQ(bodies.size(), 1u);
  // The text is far below the long-form limit, so it travels unchanged with four zero bytes behind
  // it.
  EXPECT_EQ(bodies[0].body, text + std::string(4, '\0'));
}

}  // namespace
