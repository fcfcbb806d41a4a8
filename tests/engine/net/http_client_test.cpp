/*
 * Tests the HTTP client against real servers on loopback, so replies, time-outs, redirects and
 * certificate checks go through actual sockets. A test starts a request, then blocks on a promise
 * or polls an HttpCall while a worker does the transfer. The /slow route lets a test wait until a
 * request is in flight before it drops the client or the call. The macro must come before
 * httplib.h, since it brings in SSLServer.
 */
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT  // the TLS test server
#endif
#include "engine/net/http_client.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/net/test_certificate.hpp"
#include "support/loopback.hpp"

namespace engine {
namespace {

using namespace std::chrono_literals;

// A real HTTP(S) server on a free loopback port. /echo answers with the method, the X-Token header and
// the body; /slow holds the answer until the test ends (or 5 s pass); /loop redirects to itself.
template <typename Server>
class LoopbackServer {
 public:
  // Takes what the server type needs: nothing for plain HTTP, the certificate and key paths for
  // TLS. The routes are set and the port is known before the thread starts, so Url() can be used
  // as soon as the constructor returns.
  template <typename... Args>
  explicit LoopbackServer(Args&&... args) : server_(std::forward<Args>(args)...) {
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Reply", "pong");
      // Three parts split by newlines; a missing X-Token leaves its line empty, as in GET\n\n.
      res.set_content(req.method + "\n" + req.get_header_value("X-Token") + "\n" + req.body, "text/plain");
    };
    server_.Get("/echo", echo);
    server_.Post("/echo", echo);
    server_.Put("/echo", echo);
    server_.Delete("/echo", echo);
    server_.Get("/loop", [this](const httplib::Request&, httplib::Response& res) {
      ++loopHits;
      res.set_redirect("/loop");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      // Counted before the wait, so WaitForSlowRequest returns while this answer is still held
      // back. The wait gives up the mutex meanwhile, which lets the test thread read the count.
      ++slowEntered_;
      changed_.notify_all();
      changed_.wait_for(lock, 5s, [this] { return released_; });
      res.set_content("late", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The socket already listens after bind_to_any_port, so requests may start before this thread runs.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LoopbackServer() {
    {
      // The flag is set under the mutex so that a handler about to wait cannot miss it. Handlers
      // must be let go before stop and join, or a held /slow would keep the destructor waiting for
      // up to 5 s.
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
    server_.stop();
    thread_.join();
  }

  int Port() const { return port_; }
  std::atomic<int> loopHits{0};
  std::string Url(const std::string& scheme, const std::string& path) const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  // False after 10 s without a request. The count is never reset, so once a slow request has come,
  // later calls return true at once.
  bool WaitForSlowRequest() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [this] { return slowEntered_ > 0; });
  }

 private:
  Server server_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int slowEntered_ = 0;
  bool released_ = false;
};

struct Result {
  HttpResponse response;
  std::thread::id thread;
};

Result SendAndWait(HttpClient& client, HttpRequest request) {
  // The callback shares the promise, so a reply that comes after the 20 s limit still finds it
  // alive although this function has returned.
  auto promise = std::make_shared<std::promise<Result>>();
  auto future = promise->get_future();
  client.Send(std::move(request), [promise](HttpResponse r) {
    promise->set_value({std::move(r), std::this_thread::get_id()});
  });
  if (future.wait_for(20s) != std::future_status::ready) {
    ADD_FAILURE() << "no callback within 20 s";
    return {};
  }
  return future.get();
}

HttpRequest Request(std::string method, std::string url) {
  HttpRequest r;
  r.method = std::move(method);
  r.url = std::move(url);
  return r;
}

using test_support::ClosedLoopbackPort;

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsoleLevel(LogType::Error); }
  void TearDown() override { Log::SetConsoleLevel(LogType::Information); }
  // Declared before the client, so it is destroyed after it: transfers end while the server still
  // runs.
  LoopbackServer<httplib::Server> server_;
  HttpClient client_;
};

TEST_F(HttpClientTest, MethodsSendHeadersAndBodyAndCallBackOnAWorker) {
  for (const char* method : {"GET", "POST", "PUT", "DELETE"}) {
    SCOPED_TRACE(method);
    HttpRequest request = Request(method, server_.Url("http", "/echo"));
    request.headers = {{"X-Token", "tok-42"}};
    // GET goes without a body, so its expected echo ends after the second newline.
    if (std::string(method) != "GET") request.body = "答案=一鸣惊人&n=1";
    Result result = SendAndWait(client_, request);
    EXPECT_TRUE(result.response.ok()) << result.response.error;
    EXPECT_EQ(result.response.status, 200);
    EXPECT_EQ(result.response.body, std::string(method) + "\ntok-42\n" + request.body);
    EXPECT_EQ(result.response.Header("x-reply"), "pong");
    EXPECT_EQ(result.response.Header("content-type"), "text/plain");
    EXPECT_NE(result.thread, std::this_thread::get_id());
  }
}

TEST_F(HttpClientTest, GetAndPostConveniences) {
  std::promise<HttpResponse> got;
  client_.Get(server_.Url("http", "/echo"), [&](HttpResponse r) { got.set_value(std::move(r)); });
  HttpResponse get = got.get_future().get();
  EXPECT_EQ(get.body, "GET\n\n");

  std::promise<HttpResponse> posted;
  client_.Post(server_.Url("http", "/echo"), R"({"level":12})",
               {{"Content-Type", "application/json"}, {"X-Token", "t"}},
               [&](HttpResponse r) { posted.set_value(std::move(r)); });
  HttpResponse post = posted.get_future().get();
  EXPECT_TRUE(post.ok());
  EXPECT_EQ(post.body, "POST\nt\n{\"level\":12}");
}

TEST_F(HttpClientTest, ErrorStatusIsACompletedTransferButNotOk) {
  Result result = SendAndWait(client_, Request("GET", server_.Url("http", "/no-such-level")));
  EXPECT_EQ(result.response.status, 404);
  // The error text is for failed transfers. A 404 arrived whole, so the text is empty, and ok() is
  // false because of the status.
  EXPECT_TRUE(result.response.error.empty()) << result.response.error;
  EXPECT_FALSE(result.response.ok());
}

TEST_F(HttpClientTest, TimeOutGivesStatusZeroAndCurlText) {
  HttpRequest request = Request("GET", server_.Url("http", "/slow"));
  request.timeoutMs = 300;
  auto start = std::chrono::steady_clock::now();
  Result result = SendAndWait(client_, request);
  auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(result.response.status, 0);
  EXPECT_FALSE(result.response.ok());
  EXPECT_NE(result.response.error.find("Timeout"), std::string::npos) << result.response.error;
  // 250 leaves some slack below the 300 ms limit; under 3 s shows that the answer held for 5 s was
  // not waited for.
  EXPECT_GE(elapsed, 250ms);
  EXPECT_LT(elapsed, 3s);
}

TEST_F(HttpClientTest, TransferFailuresAreReportedNotThrown) {
  struct Case {
    const char* what;
    HttpRequest request;
    const char* errorPart;
  };
  HttpRequest injected = Request("GET", server_.Url("http", "/echo"));
  // Sent as it stands, the line break would start a second header, X-Admin, so the client is
  // expected to refuse the value.
  injected.headers = {{"X-Token", "a\r\nX-Admin: 1"}};
  const Case cases[] = {
      {"connection refused", Request("GET", "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/"),
       "connect"},
      {"empty url", Request("GET", ""), "empty URL"},
      {"file scheme", Request("GET", "file:///etc/passwd"), "Unsupported protocol"},
      {"ftp scheme", Request("GET", "ftp://127.0.0.1/"), "Unsupported protocol"},
      {"header injection", injected, "bad header"},
      {"lower-case method", Request("get", server_.Url("http", "/echo")), "method"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Result result = SendAndWait(client_, c.request);
    EXPECT_EQ(result.response.status, 0);
    EXPECT_TRUE(result.response.body.empty());
    EXPECT_FALSE(result.response.ok());
    EXPECT_NE(result.response.error.find(c.errorPart), std::string::npos) << result.response.error;
  }
}

TEST_F(HttpClientTest, DestructorAbortsInFlightAndDropsQueuedCallbacks) {
  // One worker makes the order certain: the first request holds it and the second stays queued.
  // The pool is declared before the client, so it outlives it.
  ThreadPool pool(1);
  auto client = std::make_unique<HttpClient>(pool);
  std::atomic<int> callbacks{0};
  client->Get(server_.Url("http", "/slow"), [&](HttpResponse) { ++callbacks; });
  // This one waits behind the slow transfer on the single worker.
  client->Get(server_.Url("http", "/echo"), [&](HttpResponse) { ++callbacks; });
  // Without this wait the reset could come before the first transfer has begun, and nothing would
  // be in flight to abort.
  ASSERT_TRUE(server_.WaitForSlowRequest());

  auto start = std::chrono::steady_clock::now();
  client.reset();
  // Less than the 5 s the server would hold the answer, so the transfer was cut off and not waited
  // out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(callbacks, 0);

  // The shared pool is still usable by others afterwards.
  std::promise<void> ran;
  pool.Enqueue([&] { ran.set_value(); });
  EXPECT_EQ(ran.get_future().wait_for(10s), std::future_status::ready);
}

TEST_F(HttpClientTest, CallbackMayDestroyItsClient) {
  auto client = std::make_unique<HttpClient>();
  std::promise<void> destroyed;
  client->Get(server_.Url("http", "/echo"), [&](HttpResponse r) {
    EXPECT_TRUE(r.ok());
    // Runs on a worker, inside the client's own callback: a destructor that waited for this
    // callback to return would never end.
    client.reset();
    destroyed.set_value();
  });
  ASSERT_EQ(destroyed.get_future().wait_for(20s), std::future_status::ready);
  EXPECT_EQ(client, nullptr);
}

// Polls a call the way a frame loop does; false when it is not done within 20 s.
bool PollUntilDone(const HttpCall& call) {
  // 2000 polls of 10 ms make the 20 s; done() is read once more in case the last sleep was enough.
  for (int i = 0; i < 2000 && !call.done(); ++i) std::this_thread::sleep_for(10ms);
  return call.done();
}

TEST_F(HttpClientTest, ACallIsPolledAndItsWorkerStepRunsBeforeItIsDone) {
  std::thread::id stepThread;
  // The step may change the reply and has finished when done() turns true, so the test can read
  // stepThread without a lock.
  HttpCall call = client_.Start(Request("GET", server_.Url("http", "/echo")), [&](HttpResponse& r) {
    stepThread = std::this_thread::get_id();
    r.body += "|read";
  });
  ASSERT_TRUE(PollUntilDone(call));
  EXPECT_TRUE(call.response().ok());
  EXPECT_EQ(call.response().body, "GET\n\n|read");
  EXPECT_NE(stepThread, std::this_thread::get_id());
  EXPECT_EQ(call.Take().body, "GET\n\n|read");
}

TEST_F(HttpClientTest, DroppingACallAbortsItsTransferAndDropsItsReply) {
  ThreadPool pool(1);
  HttpClient client(pool);
  std::atomic<bool> stepRan{false};
  {
    // The inner scope ends the call's life while its transfer is held in /slow; destroying the
    // call is what aborts it.
    HttpCall slow =
        client.Start(Request("GET", server_.Url("http", "/slow")), [&](HttpResponse&) { stepRan = true; });
    ASSERT_TRUE(server_.WaitForSlowRequest());
  }
  // The single worker is free again at once, not when the slow answer comes (5 s).
  const auto start = std::chrono::steady_clock::now();
  HttpCall next = client.Start(Request("GET", server_.Url("http", "/echo")));
  ASSERT_TRUE(PollUntilDone(next));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_TRUE(next.response().ok());
  EXPECT_FALSE(stepRan);
}

TEST_F(HttpClientTest, ACallTheClientDropsEndsWithAnError) {
  ThreadPool pool(1);
  auto client = std::make_unique<HttpClient>(pool);
  client->Get(server_.Url("http", "/slow"), [](HttpResponse) {});
  ASSERT_TRUE(server_.WaitForSlowRequest());
  // Unlike a callback, which is dropped in silence, a call is polled by its owner, so it must end
  // with an error. It outlives the client it came from.
  HttpCall queued = client->Start(Request("GET", server_.Url("http", "/echo")));  // behind the slow one
  client.reset();
  ASSERT_TRUE(PollUntilDone(queued)) << "nobody may wait for ever";
  EXPECT_FALSE(queued.response().ok());
  EXPECT_NE(queued.response().error.find("shuts down"), std::string::npos) << queued.response().error;
}

TEST_F(HttpClientTest, ARequestMayRefuseRedirects) {
  HttpRequest follow = Request("GET", server_.Url("http", "/loop"));
  Result followed = SendAndWait(client_, follow);
  EXPECT_EQ(followed.response.status, 0);
  EXPECT_EQ(server_.loopHits, 6) << "the first request and five redirects";
  EXPECT_FALSE(followed.response.errorKind.empty());
  // rfind from position 0 gives 0 only if error begins with errorKind.
  EXPECT_EQ(followed.response.error.rfind(followed.response.errorKind, 0), 0u) << followed.response.error;

  server_.loopHits = 0;
  HttpRequest stay = follow;
  // The redirect itself is then the reply: status 302, its Location header, and a single hit on
  // the server.
  stay.followRedirects = false;
  Result stayed = SendAndWait(client_, stay);
  EXPECT_EQ(stayed.response.status, 302);
  EXPECT_TRUE(stayed.response.error.empty());
  EXPECT_EQ(stayed.response.Header("Location"), "/loop");
  EXPECT_EQ(server_.loopHits, 1);
}

class HttpsTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsoleLevel(LogType::Error); }
  void TearDown() override { Log::SetConsoleLevel(LogType::Information); }
};

TEST_F(HttpsTest, SelfSignedServerIsTrustedOnlyThroughTheCaFile) {
  // Carries the loopback address the URL uses, so the name check can pass and trust alone decides
  // the first two requests.
  test::TestCertificate cert("IP:127.0.0.1,DNS:localhost");
  LoopbackServer<httplib::SSLServer> server(cert.CertPath().c_str(), cert.KeyPath().c_str());
  ASSERT_GT(server.Port(), 0);
  const std::string url = server.Url("https", "/echo");

  HttpClient untrusting;
  Result rejected = SendAndWait(untrusting, Request("GET", url));
  EXPECT_EQ(rejected.response.status, 0);
  EXPECT_FALSE(rejected.response.ok());
  EXPECT_NE(rejected.response.error.find("certificate"), std::string::npos) << rejected.response.error;

  HttpClient trusting;
  // A self-signed certificate is its own issuer, so it serves as the CA file.
  trusting.SetCaFile(cert.CertPath());
  HttpRequest request = Request("POST", url);
  request.headers = {{"X-Token", "secure"}};
  request.body = "pass";
  Result accepted = SendAndWait(trusting, request);
  EXPECT_TRUE(accepted.response.ok()) << accepted.response.error;
  EXPECT_EQ(accepted.response.body, "POST\nsecure\npass");

  // The same server by a name the certificate does not carry.
  Result wrongName = SendAndWait(
      trusting, Request("GET", "https://localhost.localdomain:" + std::to_string(server.Port()) + "/echo"));
  // Only the outcome is checked, as the name may also fail to resolve, with a different error.
  EXPECT_FALSE(wrongName.response.ok());
}

TEST_F(HttpsTest, HostNameIsCheckedEvenForATrustedCertificate) {
  test::TestCertificate cert("DNS:elsewhere.example");
  LoopbackServer<httplib::SSLServer> server(cert.CertPath().c_str(), cert.KeyPath().c_str());
  HttpClient client;
  client.SetCaFile(cert.CertPath());
  Result result = SendAndWait(client, Request("GET", server.Url("https", "/echo")));
  EXPECT_EQ(result.response.status, 0);
  EXPECT_NE(result.response.error.find("SSL"), std::string::npos) << result.response.error;

  HttpClient missingFile;
  missingFile.SetCaFile("/nonexistent/ca.pem");
  Result bad = SendAndWait(missingFile, Request("GET", server.Url("https", "/echo")));
  EXPECT_EQ(bad.response.status, 0);
  EXPECT_FALSE(bad.response.error.empty());
}

}  // namespace
}  // namespace engine
