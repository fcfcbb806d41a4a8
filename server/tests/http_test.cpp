// The backend over HTTP on loopback, as the game and an operator meet it: login and its device token,
// the configuration files, the refusals (unknown routes, bad bodies, too large, rate limits), metrics,
// logs without device ids, keep-alive and draining.
#include <atomic>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "backend/backend.hpp"
#include "support.hpp"

namespace server_test {
namespace {

using nlohmann::json;

// Keeps every log line, to check what is written.
class MemoryLogger final : public backend::Logger {
 public:
  // Called from the server's threads, hence the lock. Event and fields become one string, so a
  // plain substring search covers the field values too.
  void Write(backend::LogLevel, std::string_view event, const json& fields) override {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::string(event) + " " + fields.dump());
  }
  // Returns a copy, so a test can walk the lines while the server goes on logging.
  std::vector<std::string> Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// Each test runs a real backend on loopback with its own data folder. The server is declared last
// so that it is destroyed first, while the logger, clock and folder it was given still exist.
class HttpTest : public ::testing::Test {
 protected:
  void Start(backend::BackendOptions o = {}) {
    o.dataDir = dir_.str();
    // Port 0 lets the system pick a free port, which port() then reports, so tests do not collide
    // on a fixed one.
    o.http.port = 0;
    o.http.threads = o.http.threads ? o.http.threads : 4;
    // A device rate of 20 is the RouterLimits default and is read as "the test set no limits":
    // both limits are then turned off with zeros, or the many logins from one address could meet a
    // 429. A test of the limits must therefore use another device rate, even if it only cares
    // about the address limit.
    if (o.limits.perDevice.rate == 20) o.limits = {{0, 0}, {0, 0}};
    server_ = std::make_unique<backend::Backend>(std::move(o), log_, clock_);
  }
  uint16_t port() { return server_->Port(); }

  TempDir dir_;
  MemoryLogger log_;
  backend::SystemClock clock_;
  std::unique_ptr<backend::Backend> server_;
};

TEST_F(HttpTest, FirstLoginIssuesTheTokenOnceAndLaterLoginsFollowTheRule) {
  Start();
  std::string udid = MakeUdid(1);
  Reply first = Login(port(), udid);
  ASSERT_EQ(first.status, 200) << first.body;
  json j = json::parse(first.body);
  int id = j["id"];
  EXPECT_GT(id, 0);
  EXPECT_EQ(j["hasRedPacket"], false);
  EXPECT_EQ(j["sumCash"], 0);
  EXPECT_EQ(j["surplusTurntableNum"], 5);
  ASSERT_TRUE(j.contains("token"));
  std::string token = j["token"];
  EXPECT_EQ(token.size(), 43u);

  struct Case {
    std::string name, token;
    int status;
  };
  // A missing token still logs in and gets the same id; a token that is presented and wrong is
  // refused. The wrong one has the right length of 43, so the check must go beyond the token's
  // shape.
  for (const Case& c :
       {Case{"the right token", token, 200}, Case{"no token", "", 200},
        Case{"a wrong token", std::string(43, 'A'), 401}, Case{"a malformed token", "x';--", 401}}) {
    Reply r = Login(port(), udid, c.token);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body;
    if (r.status != 200) continue;
    json k = json::parse(r.body);
    EXPECT_EQ(k["id"], id) << c.name;
    EXPECT_FALSE(k.contains("token")) << c.name << ": the token is never shown again";
  }

  // The balance is shown only to the holder of the token.
  ASSERT_EQ(server_->GetStore().ApplyLedgerEntry(id, 1234, "test", "t1", 1), backend::LedgerResult::Applied);
  // 1234 fen is 12.34 in the reply. The next login sends no token and is shown 0, although the
  // money is there.
  EXPECT_DOUBLE_EQ(json::parse(Login(port(), udid, token).body)["sumCash"].get<double>(), 12.34);
  EXPECT_DOUBLE_EQ(json::parse(Login(port(), udid).body)["sumCash"].get<double>(), 0);
  // Another device is another account.
  EXPECT_NE(json::parse(Login(port(), MakeUdid(2)).body)["id"], id);
}

TEST_F(HttpTest, LoginRefusesBadIdentitiesAndBodiesWithAShortReason) {
  Start();
  std::string udid = MakeUdid(3);
  std::map<std::string, std::string> h = {{"deviceudid", udid}};
  struct Case {
    std::string name;
    std::map<std::string, std::string> headers;
    std::string body;
    int status;
    std::string reason;
  };
  // Each case is wrong in one way: the header cases carry a good body and the body cases a good
  // header, so the reason must name that one mistake. The case with a zero inside passes its
  // length of 5 explicitly, since the literal would otherwise end at the zero and become a valid
  // "{}".
  const std::vector<Case> cases = {
      {"no deviceudid", {}, Framed("{}"), 400, "missing deviceudid"},
      {"upper-case GUID",
       {{"deviceudid", "ABCDEF01-0000-4000-8000-000000000001-1700000000000"}},
       Framed("{}"),
       400,
       "bad deviceudid"},
      {"12 digits", {{"deviceudid", udid.substr(0, udid.size() - 1)}}, Framed("{}"), 400, "bad deviceudid"},
      {"too long", {{"deviceudid", udid + std::string(5000, '1')}}, Framed("{}"), 400, "bad deviceudid"},
      {"SQL in the id",
       {{"deviceudid", "' OR 1=1; DROP TABLE accounts; --"}},
       Framed("{}"),
       400,
       "bad deviceudid"},
      {"not JSON", h, Framed("{\"device\":"), 400, "bad body"},
      {"an array", h, Framed("[1,2]"), 400, "bad body"},
      {"a zero inside", h, std::string("{}\0{}", 5), 400, "bad body"},
      {"another device in the body", h, Framed(R"({"deviceudid":")" + MakeUdid(4) + "\"}"), 400,
       "deviceudid does not match"},
  };
  for (const Case& c : cases) {
    Reply r = Fetch(port(), "POST", "/login", c.headers, c.body);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(json::parse(r.body, nullptr, false).value("error", ""), c.reason) << c.name << ": " << r.body;
  }
  // The game's own forms are taken: "{}" + four zero bytes, the bare JSON, and an empty body.
  for (std::string body : {Framed("{}"), std::string("{\"appversion\":\"0.1.0\"}"), std::string()})
    EXPECT_EQ(Fetch(port(), "POST", "/login", h, body).status, 200);
  // The table is intact after the attempt above.
  EXPECT_EQ(Login(port(), udid).status, 200);
}

TEST_F(HttpTest, ServesTheGameConfigurationPointingAtItselfAndTheRedPacketConfiguration) {
  Start();
  // No public address is set here, so the configuration must name the loopback address with the
  // port that was actually bound.
  std::string self = "http://127.0.0.1:" + std::to_string(port());
  Reply r = Fetch(port(), "GET", "/config/0.1.0/GameConfig.json?t=1798100000000");
  ASSERT_EQ(r.status, 200);
  json group = json::parse(r.body);
  ASSERT_TRUE(group["configs"].is_array());
  // Without at least one record the loop below would check nothing and pass.
  ASSERT_GE(group["configs"].size(), 1u);
  for (auto& record : group["configs"]) {
    // The whole list is compared, so an extra address left beside the server's own would fail too.
    EXPECT_EQ(record["serverURL"], json::parse(R"([{"urls":[")" + self + R"("]}])"));
    EXPECT_TRUE(record.contains("userLabel"));
    EXPECT_TRUE(record.contains("adConfigs"));
    EXPECT_TRUE(record.contains("MaxCashLimit"));
  }
  for (std::string path : {"/korvex/redpacket/1.1.0.json", "/korvex/redpacket/test/1.1.0.json"}) {
    Reply red = Fetch(port(), "GET", path);
    ASSERT_EQ(red.status, 200) << path;
    EXPECT_EQ(json::parse(red.body), json::parse(R"({"remoteUrl":[")" + self + R"("],"getCashLimit":30})"));
  }
  // The version part is a single name: encoded slashes that would climb out of the folder, and a
  // plain slash in the next request, both get 400 rather than a file or a 404.
  EXPECT_EQ(Fetch(port(), "GET", "/config/..%2F..%2Fetc/GameConfig.json").status, 400);
  EXPECT_EQ(Fetch(port(), "GET", "/config/a/b/GameConfig.json").status, 400);
  EXPECT_EQ(Fetch(port(), "POST", "/config/0.1.0/GameConfig.json").status, 405);
}

TEST_F(HttpTest, AVersionFileReplacesTheConfigurationForItsVersionOnly) {
  TempDir versions;
  std::ofstream(versions.path() / "9.9.9.json") << R"({"configs":[{"userLabel":"Nine","serverURL":[]}]})";
  backend::BackendOptions o;
  o.versionsDir = versions.str();
  // The trailing slash is dropped before the address goes into the configuration, as the
  // comparison below expects.
  o.publicUrl = "https://game.example.test/";
  Start(o);
  json nine = json::parse(Fetch(port(), "GET", "/config/9.9.9/GameConfig.json?t=1").body);
  EXPECT_EQ(nine["configs"][0]["userLabel"], "Nine");
  // The file's serverURL list is empty, so this address can only have been filled in by the
  // server.
  EXPECT_EQ(nine["configs"][0]["serverURL"][0]["urls"][0], "https://game.example.test");
  json other = json::parse(Fetch(port(), "GET", "/config/0.1.0/GameConfig.json?t=1").body);
  // A version without a file of its own falls back to the standard configuration.
  EXPECT_NE(other["configs"][0]["userLabel"], "Nine");
}

TEST_F(HttpTest, RefusalsAreShortJsonReasons) {
  Start();
  struct Case {
    std::string method, target;
    int status;
  };
  // An unknown path gives 404 whatever the method; a known path with the wrong method gives 405.
  for (const Case& c : {Case{"GET", "/nowhere", 404}, Case{"POST", "/look/ad/v2", 404},
                        Case{"GET", "/login", 405}, Case{"POST", "/healthz", 405}}) {
    Reply r = Fetch(port(), c.method, c.target, {{"deviceudid", MakeUdid(5)}});
    EXPECT_EQ(r.status, c.status) << c.target;
    // Parsing without exceptions turns a non-JSON reply into a discarded value, for which
    // contains() is false, so the test fails with the body shown instead of throwing.
    EXPECT_TRUE(json::parse(r.body, nullptr, false).contains("error")) << c.target << ": " << r.body;
  }
  // A body over 64 KiB is refused before it is read, and the connection is closed.
  Reply big =
      Fetch(port(), "POST", "/login", {{"deviceudid", MakeUdid(5)}}, Framed(std::string(70000, ' ') + "{}"));
  // The 70000 spaces alone pass the limit of 65536 bytes. The 60000 bytes sent next stay below it,
  // so they reach the JSON parser and get 400 instead of 413.
  EXPECT_EQ(big.status, 413);
  EXPECT_EQ(json::parse(big.body)["error"], "body too large");
  // A body of just under the limit is read (and is then a bad body).
  EXPECT_EQ(Fetch(port(), "POST", "/login", {{"deviceudid", MakeUdid(5)}}, std::string(60000, 'x')).status,
            400);
  EXPECT_EQ(Fetch(port(), "GET", "/healthz").status, 200);
}

TEST_F(HttpTest, RateLimitsPerDeviceAndPerAddress) {
  backend::BackendOptions o;
  // One request per second with a burst of 3: of six quick logins the first three pass and the
  // rest get 429. This counts on the loop ending within about a second, since a refilled slot
  // would let a fourth one through.
  o.limits.perDevice = {1, 3};
  o.limits.perAddress = {0, 0};
  Start(o);
  int ok = 0, limited = 0;
  for (int i = 0; i < 6; ++i) {
    Reply r = Login(port(), MakeUdid(6));
    (r.status == 200 ? ok : limited)++;
    if (r.status == 429) {
      EXPECT_EQ(r.headers["Retry-After"], "1");
    }
  }
  EXPECT_EQ(ok, 3) << "the burst";
  EXPECT_EQ(limited, 3);
  EXPECT_EQ(Login(port(), MakeUdid(7)).status, 200) << "another device has its own bucket";
  // The old server goes before the next Start, which would otherwise build the new one on the same
  // data folder while the old one still runs.
  server_.reset();

  backend::BackendOptions a;
  a.limits.perDevice = {0, 0};
  // With the device limit off, each refusal below comes from the address bucket.
  a.limits.perAddress = {1, 2};
  Start(a);
  // The burst of 2 is used up by a configuration read and one login. The next login is refused
  // although it is another device, so the bucket is shared across routes and devices.
  EXPECT_EQ(Fetch(port(), "GET", "/korvex/redpacket/1.1.0.json").status, 200);
  EXPECT_EQ(Login(port(), MakeUdid(8)).status, 200);
  EXPECT_EQ(Login(port(), MakeUdid(9)).status, 429);
  EXPECT_EQ(Fetch(port(), "GET", "/healthz").status, 200) << "probes are not limited";
  // The peer is not listed as a trusted proxy here, so its X-Real-IP header is ignored and the
  // emptied loopback bucket still applies.
  EXPECT_EQ(Fetch(port(), "GET", "/korvex/redpacket/1.1.0.json", {{"X-Real-IP", "10.0.0.9"}}).status, 429)
      << "a client names no other address for itself";
  server_.reset();

  // Behind a trusted load balancer, each client address named in X-Real-IP has its own bucket.
  a.http.trustedProxies = {"127.0.0.1"};
  Start(a);
  // Both clients arrive over the same loopback peer. The second still gets its two requests after
  // the first has run dry, which shows that the bucket follows the header.
  for (std::string client : {"10.0.0.1", "10.0.0.2"}) {
    EXPECT_EQ(Fetch(port(), "GET", "/korvex/redpacket/1.1.0.json", {{"X-Real-IP", client}}).status, 200)
        << client;
    EXPECT_EQ(Fetch(port(), "GET", "/korvex/redpacket/1.1.0.json", {{"X-Real-IP", client}}).status, 200)
        << client;
    EXPECT_EQ(Fetch(port(), "GET", "/korvex/redpacket/1.1.0.json", {{"X-Real-IP", client}}).status, 429)
        << client;
  }
}

TEST_F(HttpTest, MetricsCountRoutesAndLogsCarryNoDeviceIdsOrTokens) {
  backend::BackendOptions o;
  o.logRequests = true;
  Start(o);
  std::string udid = MakeUdid(10);
  std::string token = json::parse(Login(port(), udid).body)["token"];
  Login(port(), udid, token);
  Fetch(port(), "GET", "/nowhere");
  Login(port(), "bad");
  std::string m = Fetch(port(), "GET", "/metrics").body;
  // The two logins with a good id give the 200s and the login as "bad" gives the 400, so the
  // route's duration count is 3. The bad id is refused before the store is asked, hence
  // ensure_account stands at 2, and set_token at 1 because only the first login stored a token.
  EXPECT_NE(m.find("idiom_http_requests_total{route=\"login\",code=\"200\"} 2"), std::string::npos) << m;
  EXPECT_NE(m.find("idiom_http_requests_total{route=\"login\",code=\"400\"} 1"), std::string::npos);
  EXPECT_NE(m.find("idiom_http_requests_total{route=\"unknown\",code=\"404\"} 1"), std::string::npos);
  EXPECT_NE(m.find("idiom_http_errors_total{route=\"login\"} 1"), std::string::npos);
  EXPECT_NE(m.find("idiom_http_request_duration_seconds_count{route=\"login\"} 3"), std::string::npos);
  EXPECT_NE(m.find("idiom_db_duration_seconds_count{op=\"ensure_account\"} 2"), std::string::npos);
  EXPECT_NE(m.find("idiom_db_duration_seconds_count{op=\"set_token\"} 1"), std::string::npos);
  EXPECT_EQ(m.find("/nowhere"), std::string::npos) << "labels never come from the request";
  auto lines = log_.Lines();
  // Shows that request logging was really on; with no lines the loop below would pass without
  // checking anything.
  EXPECT_GE(lines.size(), 4u);
  for (const auto& line : lines) {
    EXPECT_EQ(line.find(udid), std::string::npos) << line;
    EXPECT_EQ(line.find(token), std::string::npos) << line;
    // Matches an address that ends the last string value of the line, so an address followed by a
    // port does not count.
    EXPECT_EQ(line.find("127.0.0.1\"}"), std::string::npos) << "no client address: " << line;
  }
}

TEST_F(HttpTest, KeepAliveServesManyRequestsOnOneConnection) {
  Start();
  Client c(port());
  std::string token =
      json::parse(c.Send("POST", "/login", {{"deviceudid", MakeUdid(11)}}, Framed("{}")).body)["token"];
  // Even rounds log in with the token and odd rounds fetch the configuration, so replies of
  // different routes and sizes follow each other on the one connection.
  for (int i = 0; i < 50; ++i) {
    Reply r = i % 2 ? c.Send("GET", "/config/0.1.0/GameConfig.json?t=" + std::to_string(i))
                    : c.Send("POST", "/login", {{"deviceudid", MakeUdid(11)}, {"devicetoken", token}},
                             Framed("{}"));
    ASSERT_EQ(r.status, 200) << i;
  }
  EXPECT_EQ(server_->Port(), port());
}

// The game sends a command without waiting for its login (and logs in again while unanswered):
// 64 logins of one device at once give one account, and exactly one reply carries the token.
void ConcurrentLoginsGiveOneAccount(uint16_t port, const std::string& udid) {
  constexpr int kLogins = 64;
  std::vector<Reply> replies(kLogins);
  // The threads spin on this flag until all are created, so the logins overlap instead of trailing
  // each other by thread start-up.
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kLogins; ++i)
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      // The vector has its full size beforehand and each thread writes its own slot, so no lock is
      // needed; the slots are read after the joins.
      replies[i] = Login(port, udid);
    });
  go = true;
  for (auto& t : threads) t.join();
  std::set<int> ids;
  std::vector<std::string> tokens;
  for (const Reply& r : replies) {
    ASSERT_EQ(r.status, 200) << r.body;
    json j = json::parse(r.body);
    ids.insert(j["id"].get<int>());
    if (j.contains("token")) tokens.push_back(j["token"]);
  }
  // One id means that the racing inserts ended in one row. One token means that a single login
  // stored its hash, and the others must not hand out a token that would not match it.
  EXPECT_EQ(ids.size(), 1u);
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(Login(port, udid, tokens[0]).status, 200) << "the one token issued is the stored one";
}

TEST_F(HttpTest, SixtyFourConcurrentLoginsOnSqlite) {
  Start();
  ConcurrentLoginsGiveOneAccount(port(), MakeUdid(12));
}

TEST_F(HttpTest, SixtyFourConcurrentLoginsOnPostgres) {
  REQUIRE_PG_OR_RETURN(pg);
  PgSchema schema(pg);
  backend::BackendOptions o;
  o.db = schema.url();
  o.dbConnections = 16;
  Start(o);
  ConcurrentLoginsGiveOneAccount(port(), MakeUdid(13));
  // The schema is a local and ends with this function, while server_ belongs to the fixture and
  // would outlive it, so the server is stopped first.
  server_.reset();
}

TEST_F(HttpTest, DrainingAnswersWhatWasReadAndClosesTheRest) {
  Start();
  std::atomic<bool> stop{false};
  std::atomic<int> answered{0}, broken{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < 8; ++i)
    clients.emplace_back([&, i] {
      // An exception leaving a thread would end the whole test program, so connection errors are
      // sorted out here.
      try {
        Client c(port());
        while (!stop) {
          Reply r = c.Send("POST", "/login", {{"deviceudid", MakeUdid(100 + i)}}, Framed("{}"));
          // Besides a status other than 200, an error outside the list below counts as broken, for
          // example a reply cut off in the middle.
          if (r.status != 200) ++broken;
          ++answered;
        }
      } catch (const boost::system::system_error& e) {
        // The connection was closed between two requests: the only way a drained client may stop.
        if (e.code() != http::error::end_of_stream && e.code() != asio::error::eof &&
            e.code() != asio::error::connection_reset && e.code() != asio::error::broken_pipe)
          ++broken;
      }
    });
  while (answered < 200) std::this_thread::yield();
  // This connection is opened before the drain and sends nothing, so the server has no request to
  // answer on it and must close it by itself.
  Client idle(port());
  server_->Drain(std::chrono::seconds(5));
  // Set after Drain returns, so the clients keep sending through the whole drain.
  stop = true;
  for (auto& t : clients) t.join();
  EXPECT_EQ(broken, 0) << "every request that was read got its whole reply";
  // The idle keep-alive connection was closed, and nothing listens any more.
  beast::error_code ec;
  char byte;
  // Waits until the server's side closes; an open connection would give no error.
  idle.socket().read_some(asio::buffer(&byte, 1), ec);
  EXPECT_TRUE(ec) << "closed";
  // The listening socket is gone as well, so a new connection already fails.
  EXPECT_THROW(Fetch(port(), "GET", "/healthz"), boost::system::system_error);
}

}  // namespace
}  // namespace server_test
