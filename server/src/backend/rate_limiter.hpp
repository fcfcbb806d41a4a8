#pragma once
// Token buckets by key (a device id, an address): each key may spend `burst` requests at once and
// earns `rate` per second back. A rate of 0 turns the limit off. The table is bounded: full buckets
// (keys that have been quiet) are dropped first when it grows past its bound.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace backend {

struct RateLimit {
  double rate = 0;   // requests per second; 0 = unlimited
  double burst = 0;  // bucket size
};

// Parses "RATE/BURST" or "RATE" (burst = 2 x rate); "0" is unlimited. False on anything else.
bool ParseRateLimit(std::string_view text, RateLimit& out);

class RateLimiter {
 public:
  explicit RateLimiter(RateLimit limit, size_t maxKeys = 100000);
  // Spends one token of `key` at `nowSeconds` (a steady clock); false when the bucket is empty.
  bool Allow(std::string_view key, double nowSeconds);
  bool Enabled() const { return limit_.rate > 0; }
  size_t Keys();

 private:
  struct Bucket {
    double tokens;
    double stamp;
  };
  struct Shard {
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
  };
  void Prune(Shard& shard, double now);

  RateLimit limit_;
  size_t maxPerShard_;
  std::vector<Shard> shards_;
};

}  // namespace backend
