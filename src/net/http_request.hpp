#pragma once
// One HTTP exchange of the messaging library and its result, over the engine's HTTP client.
//
// Outcomes, as the callback (on a worker thread) sees them:
//   200                         statusCode 200, responseBytes = the whole body (possibly empty)
//   a transfer failure, a time-out, a bad certificate, a body over the cap, or a status of 400 and up
//                               statusCode ERR_EXCEPTION (-1), error = the reason
//   any other status (204, a 3xx: redirects are never followed)
//                               statusCode = that status, error = "", no bytes
// Every outcome but 200 writes "Handle Http Callback, code:{0} content:{1}" to the log.
#include <functional>
#include <optional>
#include <string>

#include "engine/net/http_client.hpp"

namespace net {

struct HTTPResponse {
  int statusCode = 0;
  std::optional<std::string> responseBytes;
  std::optional<std::string> error;
};

class HTTPRequest {
 public:
  static constexpr int ERR_EXCEPTION = -1;
  // The largest reply body the game accepts from its servers; anything longer is a failure.
  static constexpr size_t kMaxReplyBytes = 1u << 20;
  using Callback = std::function<void(const HTTPResponse&)>;

  HTTPRequest(std::string url, std::string method, int timeout, Callback callback);

  void AddHeader(const std::string& key, const std::string& value);
  std::optional<std::string> postBytes;

  // Runs the exchange on the client's workers; the callback runs there too. The request is used once.
  void Start(engine::HttpClient& client);

  const std::string& url() const { return url_; }
  const std::string& method() const { return method_; }
  int timeout() const { return timeout_; }
  const engine::HttpHeaders& headers() const { return headers_; }

  // The mapping of a finished transfer to what the callback gets (also logs as above).
  static HTTPResponse FromTransfer(const engine::HttpResponse& transfer);

 private:
  std::string url_;
  std::string method_;
  int timeout_;
  Callback callback_;
  engine::HttpHeaders headers_;
};

}  // namespace net
