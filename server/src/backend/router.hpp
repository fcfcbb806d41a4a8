#pragma once
// The routes: each request is checked, rate-limited, handed to its service and shaped into a reply.
// Nothing here knows the HTTP library; the server turns its requests into HttpRequest and back.
#include <string>
#include <utility>
#include <vector>

#include "backend/account_service.hpp"
#include "backend/clock.hpp"
#include "backend/config_service.hpp"
#include "backend/log.hpp"
#include "backend/metrics.hpp"
#include "backend/rate_limiter.hpp"
#include "backend/store.hpp"

namespace backend {

constexpr size_t kMaxBodyBytes = 64 * 1024;

struct HttpRequest {
  std::string method;
  std::string target;  // path and query
  bool hasDeviceUdid = false;
  std::string deviceUdid;   // header "deviceudid"
  std::string deviceToken;  // header "devicetoken"
  std::string body;
  std::string peer;  // the client's address, for the per-address limit only
};

struct HttpReply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  Route route = Route::Unknown;
};

// A short JSON reason for a refused request: {"error":"..."}.
HttpReply ErrorReply(int status, std::string_view reason, Route route = Route::Unknown);

struct RouterLimits {
  RateLimit perDevice{20, 40};
  RateLimit perAddress{500, 1000};
};

class Router {
 public:
  Router(Store& store, const ConfigService& configs, Metrics& metrics, Logger& log, const Clock& clock,
         RouterLimits limits, bool logRequests);

  HttpReply Handle(const HttpRequest& req);
  // Counts a request the server refused before it could be read whole (too large, malformed).
  void CountRefused(const HttpReply& reply) { metrics_.CountRequest(reply.route, reply.status, 0); }

 private:
  HttpReply Dispatch(const HttpRequest& req, std::string_view path);
  HttpReply Login(const HttpRequest& req);
  HttpReply Health();

  Store& store_;
  const ConfigService& configs_;
  Metrics& metrics_;
  Logger& log_;
  const Clock& clock_;
  AccountService accounts_;
  RateLimiter deviceLimit_;
  RateLimiter addressLimit_;
  bool logRequests_;
};

}  // namespace backend
