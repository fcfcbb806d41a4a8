#pragma once
// What the backend's tests share: temporary folders, the test PostgreSQL, a plain HTTP client on
// loopback and device ids in the game's form.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>

namespace server_test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// A folder removed with the object.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("idiom-server-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The PostgreSQL of the test run (IDIOM_TEST_PG, set by ./test.sh). Without it the test fails, unless
// IDIOM_SKIP_PG=1 says to skip the PostgreSQL half on purpose.
inline std::optional<std::string> TestPgUrl() {
  const char* url = std::getenv("IDIOM_TEST_PG");
  if (url && *url) return std::string(url);
  return std::nullopt;
}
#define REQUIRE_PG_OR_RETURN(url_var)                                                                 \
  auto url_var##_opt = ::server_test::TestPgUrl();                                                    \
  if (!url_var##_opt) {                                                                               \
    const char* skip = std::getenv("IDIOM_SKIP_PG");                                                  \
    if (skip && std::string(skip) == "1") GTEST_SKIP() << "IDIOM_SKIP_PG=1: PostgreSQL half skipped"; \
    FAIL() << "IDIOM_TEST_PG is not set: run ./test.sh, which starts a PostgreSQL for the tests "     \
              "(or set IDIOM_SKIP_PG=1 to skip these on purpose)";                                    \
  }                                                                                                   \
  const std::string url_var = *url_var##_opt

// A fresh schema in the test database, so that tests running at once never meet; dropped afterwards.
class PgSchema {
 public:
  explicit PgSchema(const std::string& baseUrl);
  ~PgSchema();
  // The address whose connections work inside the schema.
  const std::string& url() const { return url_; }

 private:
  std::string base_, name_, url_;
};

// A device id in the game's form: a lowercase GUID, "-" and 13 digits.
inline std::string MakeUdid(uint64_t n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%08llx-0000-4000-8000-%012llx-1700000000000",
                static_cast<unsigned long long>(n >> 32),
                static_cast<unsigned long long>(n & 0xffffffffffffULL));
  return buf;
}

// The game's body: the JSON text and four zero bytes.
inline std::string Framed(const std::string& json) {
  return json + std::string(4, '\0');
}

struct Reply {
  int status = 0;
  std::string body;
  std::map<std::string, std::string> headers;
};

// One keep-alive connection to a loopback server.
class Client {
 public:
  explicit Client(uint16_t port) : socket_(ioc_) {
    socket_.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    // A server that never answers fails the test instead of hanging it.
    timeval tv{10, 0};
    ::setsockopt(socket_.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  }
  Reply Send(const std::string& method, const std::string& target,
             const std::map<std::string, std::string>& headers = {}, const std::string& body = "",
             bool keepAlive = true) {
    http::request<http::string_body> req{http::string_to_verb(method), target, 11};
    req.set(http::field::host, "127.0.0.1");
    for (auto& [k, v] : headers) req.set(k, v);
    req.keep_alive(keepAlive);
    if (!body.empty() || method == "POST") {
      req.body() = body;
      req.prepare_payload();
    }
    http::write(socket_, req);
    http::response_parser<http::string_body> parser;
    parser.body_limit(16 * 1024 * 1024);
    http::read(socket_, buffer_, parser);
    Reply r;
    r.status = static_cast<int>(parser.get().result_int());
    r.body = parser.get().body();
    for (auto& f : parser.get()) r.headers[std::string(f.name_string())] = std::string(f.value());
    return r;
  }
  tcp::socket& socket() { return socket_; }

 private:
  asio::io_context ioc_;
  tcp::socket socket_;
  beast::flat_buffer buffer_;
};

// One request on a connection of its own.
inline Reply Fetch(uint16_t port, const std::string& method, const std::string& target,
                   const std::map<std::string, std::string>& headers = {}, const std::string& body = "") {
  Client c(port);
  return c.Send(method, target, headers, body, false);
}

inline Reply Login(uint16_t port, const std::string& udid, const std::string& token = "") {
  std::map<std::string, std::string> h = {{"gamePackage", "cn.idiomladder.game"}, {"deviceudid", udid}};
  if (!token.empty()) h["devicetoken"] = token;
  std::string body = R"({"device":"android","deviceidfa":"a1","appversion":"0.1.0","deviceudid":")" + udid +
                     R"(","gamePackage":"cn.idiomladder.game","realGamePackage":"cn.idiomladder.game"})";
  return Fetch(port, "POST", "/login", h, Framed(body));
}

}  // namespace server_test
