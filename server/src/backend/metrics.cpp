/*
 * Keeps request and database counters in fixed arrays of atomics and renders them as Prometheus
 * text. CountRequest and CountDb index the arrays by enum value, so several threads can count
 * without a lock; Render walks the same arrays and turns the indexes back into names. Values are
 * loaded one by one, so a text rendered during traffic is not a snapshot of a single moment.
 */
#include "backend/metrics.hpp"

#include <cstdio>

namespace backend {

const char* RouteName(Route r) {
  switch (r) {
    case Route::Login:
      return "login";
    case Route::GameConfig:
      return "game_config";
    case Route::RedPacketConfig:
      return "redpacket_config";
    case Route::Healthz:
      return "healthz";
    case Route::Metrics:
      return "metrics";
    default:
      return "unknown";
  }
}

// Every operation below kCount needs its own name: Render loops over all of them, and a new one
// left to the default would appear as a second "migrate" series.
const char* DbOpName(DbOp op) {
  switch (op) {
    case DbOp::EnsureAccount:
      return "ensure_account";
    case DbOp::SetToken:
      return "set_token";
    case DbOp::Ledger:
      return "ledger";
    case DbOp::Balance:
      return "balance";
    case DbOp::Ping:
      return "ping";
    default:
      return "migrate";
  }
}

namespace {
// Nine significant digits without trailing zeros, so the bound 0.00025 is printed as 0.00025 and
// not 0.000250.
std::string Num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}
}  // namespace

// Counts into the bucket of the first bound not below the value: 0.003 s passes 0.0025 and stops
// at 0.005, index 5. Above 0.5 s the index ends at 11, the extra "+Inf" bucket.
void Histogram::Observe(double seconds) {
  size_t i = 0;
  while (i < kBounds.size() && seconds > kBounds[i]) ++i;
  buckets_[i].fetch_add(1, std::memory_order_relaxed);
  count_.fetch_add(1, std::memory_order_relaxed);
  // Whole nanoseconds let the sum be an integer atomic; a negative time adds 0.
  sumNanos_.fetch_add(static_cast<uint64_t>(seconds > 0 ? seconds * 1e9 : 0), std::memory_order_relaxed);
}

// The format wants cumulative buckets while Observe fills only one, so they are added up here:
// counts 2, 0, 3 are written as 2, 2, 5. `labels` must not be empty, because a comma follows it.
void Histogram::Write(std::string& out, const std::string& name, const std::string& labels) const {
  uint64_t cumulative = 0;
  for (size_t i = 0; i <= kBounds.size(); ++i) {
    cumulative += buckets_[i].load(std::memory_order_relaxed);
    std::string le = i < kBounds.size() ? Num(kBounds[i]) : "+Inf";
    out += name + "_bucket{" + labels + ",le=\"" + le + "\"} " + std::to_string(cumulative) + "\n";
  }
  out += name + "_sum{" + labels + "} " + Num(sumNanos_.load(std::memory_order_relaxed) / 1e9) + "\n";
  out += name + "_count{" + labels + "} " + std::to_string(count_.load(std::memory_order_relaxed)) + "\n";
}

void Metrics::CountRequest(Route route, int status, double seconds) {
  auto r = static_cast<size_t>(route);
  // The last slot takes every unlisted status, so the search leaves it out: 404 goes to slot 4,
  // 418 stays at slot 11.
  size_t s = kStatuses.size() - 1;
  for (size_t i = 0; i + 1 < kStatuses.size(); ++i)
    if (kStatuses[i] == status) s = i;
  requests_[r][s].fetch_add(1, std::memory_order_relaxed);
  if (status >= 400) errors_[r].fetch_add(1, std::memory_order_relaxed);
  latency_[r].Observe(seconds);
}

void Metrics::CountDb(DbOp op, double seconds, bool failed) {
  auto o = static_cast<size_t>(op);
  db_[o].Observe(seconds);
  if (failed) dbErrors_[o].fetch_add(1, std::memory_order_relaxed);
}

std::string Metrics::Render() const {
  std::string out;
  out += "# HELP idiom_http_requests_total Requests answered, by route and status.\n";
  out += "# TYPE idiom_http_requests_total counter\n";
  for (size_t r = 0; r < kRoutes; ++r)
    for (size_t s = 0; s < kStatuses.size(); ++s) {
      uint64_t n = requests_[r][s].load(std::memory_order_relaxed);
      // Pairs of route and status not seen yet are left out, while the series below are written
      // even at zero.
      if (n == 0) continue;
      std::string code = kStatuses[s] ? std::to_string(kStatuses[s]) : "other";
      out += "idiom_http_requests_total{route=\"" + std::string(RouteName(static_cast<Route>(r))) +
             "\",code=\"" + code + "\"} " + std::to_string(n) + "\n";
    }
  out += "# HELP idiom_http_errors_total Requests answered with a status of 400 or more, by route.\n";
  out += "# TYPE idiom_http_errors_total counter\n";
  for (size_t r = 0; r < kRoutes; ++r)
    out += "idiom_http_errors_total{route=\"" + std::string(RouteName(static_cast<Route>(r))) + "\"} " +
           std::to_string(errors_[r].load(std::memory_order_relaxed)) + "\n";
  out += "# HELP idiom_http_request_duration_seconds Time from a parsed request to its reply, by route.\n";
  out += "# TYPE idiom_http_request_duration_seconds histogram\n";
  for (size_t r = 0; r < kRoutes; ++r)
    latency_[r].Write(out, "idiom_http_request_duration_seconds",
                      "route=\"" + std::string(RouteName(static_cast<Route>(r))) + "\"");
  out += "# HELP idiom_db_duration_seconds Time spent in the database, by operation.\n";
  out += "# TYPE idiom_db_duration_seconds histogram\n";
  for (size_t o = 0; o < kOps; ++o)
    db_[o].Write(out, "idiom_db_duration_seconds",
                 "op=\"" + std::string(DbOpName(static_cast<DbOp>(o))) + "\"");
  out += "# HELP idiom_db_errors_total Database operations that failed, by operation.\n";
  out += "# TYPE idiom_db_errors_total counter\n";
  for (size_t o = 0; o < kOps; ++o)
    out += "idiom_db_errors_total{op=\"" + std::string(DbOpName(static_cast<DbOp>(o))) + "\"} " +
           std::to_string(dbErrors_[o].load(std::memory_order_relaxed)) + "\n";
  return out;
}

}  // namespace backend
