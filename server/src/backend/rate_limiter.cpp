/*
 * Implements token buckets in a table split into shards by key hash, each with its own lock, so
 * keys in different shards do not wait for each other. Allow finds or creates the bucket, refills
 * it for the time passed and spends one token; Prune makes room when a shard is full.
 */
#include "backend/rate_limiter.hpp"

#include <algorithm>
#include <charconv>
#include <functional>

namespace backend {
namespace {
constexpr size_t kShards = 16;

bool ParseNumber(std::string_view s, double& out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= 0 && out < 1e9;
}
}  // namespace

// "5" gives burst 10; "5/" is refused, and so is "0.3", whose burst of 0.6 could never hold a
// whole token. `out` changes only on success.
bool ParseRateLimit(std::string_view text, RateLimit& out) {
  auto slash = text.find('/');
  RateLimit r;
  if (!ParseNumber(text.substr(0, slash), r.rate)) return false;
  if (slash == std::string_view::npos) {
    r.burst = r.rate * 2;
  } else if (!ParseNumber(text.substr(slash + 1), r.burst)) {
    return false;
  }
  if (r.rate > 0 && r.burst < 1) return false;
  out = r;
  return true;
}

RateLimiter::RateLimiter(RateLimit limit, size_t maxKeys)
    : limit_(limit), maxPerShard_(std::max<size_t>(1, maxKeys / kShards)), shards_(kShards) {}

bool RateLimiter::Allow(std::string_view key, double now) {
  if (!Enabled()) return true;
  Shard& shard = shards_[std::hash<std::string_view>{}(key) % kShards];
  std::lock_guard lock(shard.mutex);
  auto it = shard.buckets.find(std::string(key));
  if (it == shard.buckets.end()) {
    if (shard.buckets.size() >= maxPerShard_) Prune(shard, now);
    if (shard.buckets.size() >= maxPerShard_) return false;  // every bucket of the shard is busy
    it = shard.buckets.emplace(std::string(key), Bucket{limit_.burst, now}).first;
  }
  Bucket& b = it->second;
  // Refilled on use: at rate 2, 0.4 tokens become 1.4 after half a second, so one is spent and 0.4
  // stays.
  b.tokens = std::min(limit_.burst, b.tokens + (now - b.stamp) * limit_.rate);
  b.stamp = now;
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

// Drops only buckets that would be full by now. A new bucket starts full, so a dropped key neither
// gains nor loses.
void RateLimiter::Prune(Shard& shard, double now) {
  for (auto it = shard.buckets.begin(); it != shard.buckets.end();) {
    const Bucket& b = it->second;
    if (b.tokens + (now - b.stamp) * limit_.rate >= limit_.burst)
      it = shard.buckets.erase(it);
    else
      ++it;
  }
}

size_t RateLimiter::Keys() {
  size_t n = 0;
  for (Shard& s : shards_) {
    std::lock_guard lock(s.mutex);
    n += s.buckets.size();
  }
  return n;
}

}  // namespace backend
