/*
 * Runs an HTTP server on its own thread and keeps one player's account in memory, so a test can
 * drive a client over real requests. Each POST goes through Handle, which records it, may hold or
 * fail it, and then reads and changes the account to build the reply; the configuration GET has
 * its own handler and names this server as the remote URL. Test thread and handlers share the
 * state under one mutex, so settings can change between requests or while one is held.
 */
#pragma once
// A red-packet server on a free loopback port that answers the client's commands the way our backend
// does: the newcomer packet at the first login, packets granted by a query when the test says so,
// balances in fen, one withdrawal at a time, the last order as the record and an empty reply without
// one. A test can make a path fail (status 500) or hold its next request until released.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace redpacket_test {

// For the configuration GET, path carries a "GET " prefix and the other fields stay empty.
struct SeenRequest {
  std::string path, body, devicetoken, deviceudid, gamePackage;
};

class RedPacketServer {
  std::mutex mutex_;
  // Returns by value, so seen() hands out a copy made under the lock that later requests can't
  // change. The mutex isn't recursive: f must not call another method that locks.
  template <class F>
  auto With(F f) {
    std::lock_guard lock(mutex_);
    return f();
  }

 public:
  static constexpr int kPlayerId = 4242;
  static constexpr const char* kToken = "tok-3f9a";
  static constexpr const char* kOrderId = "9c1e55d2a7b04f3e";
  static constexpr const char* kOrderTime = "1766570400000";  // 2025-12-24 18:00:00 in UTC+8

  RedPacketServer() {
    for (const char* p : {"/login", "/look/ad/v2", "/cash/v2", "/cash/trigger/v2", "/cash/record/v2"})
      server_.Post(p, [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
    server_.Get(
        R"(/korvex/redpacket/(.+)\.json)", [this](const httplib::Request& req, httplib::Response& res) {
          std::lock_guard lock(mutex_);
          seen_.push_back({"GET " + req.path, "", "", "", ""});
          // Counts down per request: after FailConfig(2), two requests get 404 and the third gets
          // the configuration.
          if (configFailures_ > 0) {
            --configFailures_;
            res.status = 404;
            return;
          }
          res.set_content(R"({"remoteUrl":[")" + base() + R"("],"getCashLimit":30})", "application/json");
        });
    // Binding comes before the thread starts, so base() has the real port once the constructor
    // returns, and handlers never see port_ change.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~RedPacketServer() {
    {
      // Frees a handler still held, which could otherwise keep join waiting until its ten-second
      // limit.
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    cv_.notify_all();
    server_.stop();
    thread_.join();
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // Settings (any time).
  void SetBalanceFen(int fen) {
    With([&] { balanceFen_ = fen; });
  }
  int balanceFen() {
    return With([&] { return balanceFen_; });
  }
  void SetPacketFen(int fen) {
    With([&] { packetFen_ = fen; });
  }
  void FailConfig(int times) {
    With([&] { configFailures_ = times; });
  }
  void NoNewcomerPacket() {
    With([&] { newcomer_ = false; });
  }
  void GrantOnNextQuery() {
    With([&] { grantNext_ = true; });
  }
  // Affects sumCash in the login and /cash/v2 replies; a withdrawal reply still carries
  // surplusCash.
  void OmitBalances(bool omit) {
    With([&] { omitBalances_ = omit; });
  }
  void SetRecordReply(std::string body) {
    With([&] { recordOverride_ = std::move(body); });
  }
  void Refuse(std::string tip) {
    With([&] { refusal_ = std::move(tip); });
  }
  void Fail(const std::string& path, bool fail) {
    With([&] { failing_[path] = fail; });
  }
  // The next request to `path` waits until Release (then is answered as usual, or fails when failing).
  void Hold(const std::string& path) {
    With([&] {
      held_ = path;
      released_ = false;
    });
  }
  void Release() {
    With([&] { released_ = true; });
    cv_.notify_all();
  }
  bool Holding() {
    return With([&] { return holding_; });
  }

  std::vector<SeenRequest> seen() {
    return With([&] { return seen_; });
  }
  // Counts held and failed requests too, since they are recorded first. The path must match
  // exactly.
  int Count(const std::string& path) {
    return With([&] {
      int n = 0;
      for (auto& s : seen_) n += s.path == path;
      return n;
    });
  }

 private:
  nlohmann::json Money(int fen) const { return fen / 100.0; }

  void Handle(const httplib::Request& req, httplib::Response& res) {
    std::unique_lock lock(mutex_);
    seen_.push_back({req.path, req.body, req.get_header_value("devicetoken"),
                     req.get_header_value("deviceudid"), req.get_header_value("gamePackage")});
    if (held_ == req.path) {
      // Cleared before waiting, so a second request to the same path isn't held.
      held_.clear();
      holding_ = true;
      // The wait gives up the mutex, so other requests and settings proceed meanwhile. After ten
      // seconds without Release the request continues anyway.
      cv_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
      holding_ = false;
    }
    // Checked after the hold, so a Fail set while the request waits still applies to it.
    if (failing_[req.path]) {
      res.status = 500;
      return;
    }
    // The body is the JSON text and four zero bytes.
    std::string text = req.body;
    if (text.size() >= 4 && text.compare(text.size() - 4, 4, std::string(4, '\0')) == 0)
      text.resize(text.size() - 4);
    // Bad JSON gives a discarded value instead of an exception; is_object() is then false and a
    // withdrawal is turned down.
    nlohmann::json in = nlohmann::json::parse(text, nullptr, false);
    nlohmann::json out;
    if (req.path == "/login") {
      if (!registered_) {
        registered_ = true;
        // Overwrites any packet pending before the first login, so NoNewcomerPacket matters only
        // until then.
        pending_ = newcomer_;  // the newcomer packet
      }
      out = {{"id", kPlayerId},
             {"hasRedPacket", pending_},
             {"maxPassedID", 0},
             {"surplusTurntableNum", 5},
             {"token", kToken}};
      if (!omitBalances_) out["sumCash"] = Money(balanceFen_);
    } else if (req.path == "/look/ad/v2") {
      if (grantNext_) pending_ = true;
      grantNext_ = false;
      out = {{"hasRedPacket", pending_}};
    } else if (req.path == "/cash/v2") {
      int amount = 0;
      // Collecting empties the pending packet, so a repeat pays 0. With the default 88 fen, the
      // first reply has redMoney 0.88.
      if (pending_) {
        pending_ = false;
        amount = packetFen_;
        balanceFen_ += amount;
      }
      out = {{"redMoney", Money(amount)}, {"hasRedPacket", false}, {"isIndulge", false}};
      if (!omitBalances_) out["sumCash"] = Money(balanceFen_);
    } else if (req.path == "/cash/trigger/v2") {
      const int limitFen = 3000;
      // A set refusal wins over the balance check and leaves the balance alone. Otherwise exactly
      // 3000 fen is enough, and 3088 leaves 88, sent as 0.88.
      if (!refusal_.empty()) {
        out = {{"isCash", false}, {"surplusCash", Money(balanceFen_)}, {"TIP", refusal_}};
      } else if (balanceFen_ < limitFen || !in.is_object()) {
        out = {{"isCash", false}, {"surplusCash", Money(balanceFen_)}, {"TIP", "余额不足"}};
      } else {
        balanceFen_ -= limitFen;
        order_ = true;
        out = {{"isCash", true}, {"surplusCash", Money(balanceFen_)}, {"uuid", kOrderId}, {"TIP", ""}};
      }
    } else if (req.path == "/cash/record/v2") {
      // Tests whether an override was set, not its text, so an empty one also replaces the record,
      // even before an order.
      if (recordOverride_) {
        res.set_content(*recordOverride_, "application/json");
        return;
      }
      if (!order_) return;  // no record: an empty reply
      out = {{"uuid", kOrderId}, {"cashNum", 30}, {"createTime", kOrderTime}};
    }
    res.set_content(out.dump(), "application/json");
  }

  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::condition_variable cv_;
  bool newcomer_ = true, registered_ = false, pending_ = false, grantNext_ = false, omitBalances_ = false,
       order_ = false;
  int balanceFen_ = 0, packetFen_ = 88, configFailures_ = 0;
  std::optional<std::string> recordOverride_;
  std::string refusal_;
  std::map<std::string, bool> failing_;
  std::string held_;
  bool released_ = true, holding_ = false;
  std::vector<SeenRequest> seen_;
};

}  // namespace redpacket_test
