/*
 * Answers HTTP requests: Handle strips the query, lets Dispatch pick the route, turns exceptions
 * into error replies and then counts the reply. Dispatch serves the probes first, then applies the
 * address limit, then matches login and the two config routes; Login adds the device limit. A
 * reply carries its route, which labels it in the metrics and the log, so a branch must set it to
 * be counted under its own name.
 */
#include "backend/router.hpp"

#include <chrono>
#include <nlohmann/json.hpp>

#include "backend/device_id.hpp"

namespace backend {
namespace {

bool StartsWith(std::string_view s, std::string_view p) {
  return s.substr(0, p.size()) == p;
}
bool EndsWith(std::string_view s, std::string_view p) {
  // The length is tested first, as the subtraction would wrap on a shorter `s`.
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

template <typename J>
HttpReply Json(const J& j, Route route) {
  HttpReply r;
  r.body = j.dump();
  r.route = route;
  return r;
}

// Yuan as a JSON number with at most two decimals, from integer fen.
double Yuan(int64_t fen) {
  return static_cast<double>(fen) / 100.0;
}

}  // namespace

HttpReply ErrorReply(int status, std::string_view reason, Route route) {
  HttpReply r;
  r.status = status;
  r.body = nlohmann::json{{"error", reason}}.dump();
  r.route = route;
  return r;
}

Router::Router(Store& store, const ConfigService& configs, Metrics& metrics, Logger& log, const Clock& clock,
               RouterLimits limits, bool logRequests)
    : store_(store),
      configs_(configs),
      metrics_(metrics),
      log_(log),
      clock_(clock),
      accounts_(store, clock),
      deviceLimit_(limits.perDevice),
      addressLimit_(limits.perAddress),
      logRequests_(logRequests) {}

HttpReply Router::Handle(const HttpRequest& req) {
  auto start = std::chrono::steady_clock::now();
  std::string_view target = req.target;
  std::string_view path = target.substr(0, target.find('?'));
  HttpReply reply;
  try {
    reply = Dispatch(req, path);
  } catch (const StoreError& e) {
    // Details go to the log while the client gets a fixed text. The route Dispatch had reached is
    // lost with the exception, so the reply carries ErrorReply's default.
    log_.Write(LogLevel::Error, "storage_failed", {{"what", e.what()}});
    reply = ErrorReply(503, "storage unavailable");
  } catch (const std::exception& e) {
    log_.Write(LogLevel::Error, "request_failed", {{"what", e.what()}});
    reply = ErrorReply(500, "internal error");
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  metrics_.CountRequest(reply.route, reply.status, seconds);
  // Server errors are logged even when request logging is off.
  if (logRequests_ || reply.status >= 500)
    log_.Write(reply.status >= 500 ? LogLevel::Error : LogLevel::Info, "request",
               {{"route", RouteName(reply.route)}, {"status", reply.status}, {"ms", seconds * 1000}});
  return reply;
}

HttpReply Router::Dispatch(const HttpRequest& req, std::string_view path) {
  // The probes of the operator and the load balancer are not limited.
  if (path == "/healthz")
    return req.method == "GET" ? Health() : ErrorReply(405, "method not allowed", Route::Healthz);
  if (path == "/metrics") {
    if (req.method != "GET") return ErrorReply(405, "method not allowed", Route::Metrics);
    HttpReply r;
    r.body = metrics_.Render();
    r.contentType = "text/plain; version=0.0.4";
    r.route = Route::Metrics;
    return r;
  }
  // Unknown paths spend a token too, since this precedes the matching.
  if (!addressLimit_.Allow(req.peer, clock_.SteadySeconds())) {
    HttpReply r = ErrorReply(429, "too many requests");
    r.headers.emplace_back("Retry-After", "1");
    return r;
  }

  if (path == "/login") {
    if (req.method != "POST") return ErrorReply(405, "method not allowed", Route::Login);
    return Login(req);
  }
  constexpr std::string_view kConfigPrefix = "/config/", kConfigSuffix = "/GameConfig.json";
  // Prefix and suffix can share a slash: "/config/GameConfig.json" passes both tests with 23
  // characters, one fewer than the 24 they have together. The length test keeps the subtraction
  // below from wrapping and also sends an empty version to the 404.
  if (StartsWith(path, kConfigPrefix) && EndsWith(path, kConfigSuffix) &&
      path.size() > kConfigPrefix.size() + kConfigSuffix.size()) {
    if (req.method != "GET") return ErrorReply(405, "method not allowed", Route::GameConfig);
    // For "/config/1.2/GameConfig.json", 27 - 8 - 16 leaves the 3 characters "1.2".
    auto version =
        path.substr(kConfigPrefix.size(), path.size() - kConfigPrefix.size() - kConfigSuffix.size());
    auto text = configs_.GameConfig(version);
    if (!text) return ErrorReply(400, "bad version", Route::GameConfig);
    HttpReply r;
    r.body = std::string(*text);
    r.route = Route::GameConfig;
    return r;
  }
  constexpr std::string_view kRedPrefix = "/korvex/redpacket/", kRedSuffix = ".json";
  // No length test is needed: the prefix ends in a slash and the suffix has none, so they cannot
  // overlap.
  if (StartsWith(path, kRedPrefix) && EndsWith(path, kRedSuffix)) {
    if (req.method != "GET") return ErrorReply(405, "method not allowed", Route::RedPacketConfig);
    auto version = path.substr(kRedPrefix.size(), path.size() - kRedPrefix.size() - kRedSuffix.size());
    // "test/1.2" is checked as "1.2". The version is only validated; it does not select the
    // document.
    if (StartsWith(version, "test/")) version.remove_prefix(5);
    if (!ConfigService::IsValidVersion(version))
      return ErrorReply(400, "bad version", Route::RedPacketConfig);
    HttpReply r;
    r.body = std::string(configs_.RedPacketConfig());
    r.route = Route::RedPacketConfig;
    return r;
  }
  return ErrorReply(404, "unknown route");
}

// The id is checked before the device limit, so malformed ids never take up a bucket; the limit
// comes before parsing and the store, so refused requests cost neither.
HttpReply Router::Login(const HttpRequest& req) {
  if (!req.hasDeviceUdid) return ErrorReply(400, "missing deviceudid", Route::Login);
  if (!IsValidDeviceUdid(req.deviceUdid)) return ErrorReply(400, "bad deviceudid", Route::Login);
  if (!deviceLimit_.Allow(req.deviceUdid, clock_.SteadySeconds())) {
    HttpReply r = ErrorReply(429, "too many requests", Route::Login);
    r.headers.emplace_back("Retry-After", "1");
    return r;
  }
  // The game's bodies are a JSON text followed by four zero bytes.
  std::string_view body = req.body;
  // At most four are removed; a fifth is left for the check below and refused.
  for (int i = 0; i < 4 && !body.empty() && body.back() == '\0'; ++i) body.remove_suffix(1);
  // Any other zero byte is refused: the JSON reader would stop at it and take the rest unread.
  if (body.find('\0') != std::string_view::npos) return ErrorReply(400, "bad body", Route::Login);
  // With exceptions off, bad JSON yields a discarded value, which is not an object and so gets the
  // same 400 as an array. An empty body counts as an empty object.
  nlohmann::json fields =
      body.empty() ? nlohmann::json::object() : nlohmann::json::parse(body, nullptr, false);
  if (!fields.is_object()) return ErrorReply(400, "bad body", Route::Login);
  // The id in the body is optional, but if present it must be a string equal to the one used for
  // the limit and the login.
  if (auto it = fields.find("deviceudid"); it != fields.end() && !(it->is_string() && *it == req.deviceUdid))
    return ErrorReply(400, "deviceudid does not match", Route::Login);

  LoginResult login = accounts_.Login(req.deviceUdid, req.deviceToken);
  if (login.outcome == LoginResult::Outcome::WrongToken)
    return ErrorReply(401, "wrong device token", Route::Login);
  const Account& a = login.account;
  // The balance, 1234 fen shown as 12.34, is sent only after authentication and is 0 otherwise.
  // Turns left never go below 0.
  nlohmann::ordered_json reply = {
      {"id", a.playerId},
      // Packets come with the red-packet service; none is pending before it exists.
      {"hasRedPacket", false},
      {"sumCash", login.authenticated ? Yuan(a.balanceFen) : 0.0},
      {"maxPassedID", a.maxPassedId},
      {"surplusTurntableNum", std::max(0, kWheelTurnsPerDay - a.wheelTurnsUsed)},
  };
  if (!login.issuedToken.empty()) reply["token"] = login.issuedToken;
  return Json(reply, Route::Login);
}

HttpReply Router::Health() {
  try {
    // Caught here and not in Handle, so that a storage failure is still counted under healthz. The
    // schema reported below is the one this program knows, not one read from the database.
    store_.Ping();
  } catch (const StoreError& e) {
    log_.Write(LogLevel::Error, "health_failed", {{"what", e.what()}});
    return ErrorReply(503, "storage unavailable", Route::Healthz);
  }
  return Json(
      nlohmann::ordered_json{{"status", "ok"}, {"store", store_.Kind()}, {"schema", LatestSchemaVersion()}},
      Route::Healthz);
}

}  // namespace backend
