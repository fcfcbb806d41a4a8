#pragma once
// The server's counters in the Prometheus text format: requests, latencies and errors by route, and the
// time spent in the database by operation. Labels come from fixed lists, never from the request.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace backend {

enum class Route { Login, GameConfig, RedPacketConfig, Healthz, Metrics, Unknown, kCount };
const char* RouteName(Route r);

enum class DbOp { EnsureAccount, SetToken, Ledger, Balance, Ping, Migrate, kCount };
const char* DbOpName(DbOp op);

class Histogram {
 public:
  static constexpr std::array<double, 11> kBounds = {0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005,
                                                     0.01,   0.025,   0.05,   0.1,   0.5};
  void Observe(double seconds);
  void Write(std::string& out, const std::string& name, const std::string& labels) const;

 private:
  std::array<std::atomic<uint64_t>, kBounds.size() + 1> buckets_{};
  std::atomic<uint64_t> count_{0};
  std::atomic<uint64_t> sumNanos_{0};
};

class Metrics {
 public:
  // The status codes counted one by one; any other is counted as "other".
  static constexpr std::array<int, 12> kStatuses = {200, 204, 400, 401, 404, 405, 413, 429, 431, 500, 503, 0};

  void CountRequest(Route route, int status, double seconds);
  void CountDb(DbOp op, double seconds, bool failed);
  std::string Render() const;

 private:
  static constexpr size_t kRoutes = static_cast<size_t>(Route::kCount);
  static constexpr size_t kOps = static_cast<size_t>(DbOp::kCount);
  std::array<std::array<std::atomic<uint64_t>, kStatuses.size()>, kRoutes> requests_{};
  std::array<std::atomic<uint64_t>, kRoutes> errors_{};
  std::array<Histogram, kRoutes> latency_{};
  std::array<Histogram, kOps> db_{};
  std::array<std::atomic<uint64_t>, kOps> dbErrors_{};
};

}  // namespace backend
