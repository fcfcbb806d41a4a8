// The small rules: the device id's form, rate-limit settings and buckets, the server day, the token.
#include "backend/clock.hpp"
#include "backend/device_id.hpp"
#include "backend/device_token.hpp"
#include "backend/rate_limiter.hpp"
#include "support.hpp"

namespace server_test {
namespace {

// Each invalid case breaks one part of the form, so a failure, which prints the id, points at the
// rule that was lost.
TEST(DeviceUdid, TakesOnlyTheFormTheGameWrites) {
  struct Case {
    std::string udid;
    bool valid;
  };
  for (const Case& c : {
           Case{"0f8fad5b-d9cb-469f-a165-70867728950e-1700000000000", true},
           Case{MakeUdid(1), true},
           Case{"0F8FAD5B-D9CB-469F-A165-70867728950E-1700000000000", false},   // upper case
           Case{"0f8fad5b-d9cb-469f-a165-70867728950e-170000000000", false},    // 12 digits
           Case{"0f8fad5b-d9cb-469f-a165-70867728950e-17000000000000", false},  // 14 digits
           Case{"0f8fad5bd9cb-469f-a165-70867728950e--1700000000000", false},   // hyphen moved
           Case{"0f8fad5b-d9cb-469f-a165-70867728950g-1700000000000", false},   // not hex
           Case{"0f8fad5b-d9cb-469f-a165-70867728950e-17000000000x0", false},
           Case{"", false},
       })
    EXPECT_EQ(backend::IsValidDeviceUdid(c.udid), c.valid) << c.udid;
}

TEST(RateLimit, ParsesSettingsAndRefillsBuckets) {
  backend::RateLimit r;
  EXPECT_TRUE(backend::ParseRateLimit("20/40", r));
  EXPECT_EQ(r.rate, 20);
  EXPECT_EQ(r.burst, 40);
  // A lone rate leaves the burst to the parser, which makes it twice the rate: "5" gives 10.
  EXPECT_TRUE(backend::ParseRateLimit("5", r));
  EXPECT_EQ(r.burst, 10);
  // Zero is a valid setting while "-1" is refused; the last check of this test shows that a zero
  // rate lets requests through.
  EXPECT_TRUE(backend::ParseRateLimit("0", r));
  EXPECT_EQ(r.rate, 0);
  // Both halves must be present and numeric, and a burst below one is refused, as "5/0.5" shows.
  for (const char* bad : {"", "x", "-1", "5/", "/5", "5/0.5", "1e99", "5/x"})
    EXPECT_FALSE(backend::ParseRateLimit(bad, r)) << bad;

  // Two tokens per second, at most two saved up, and a table of at most 32 keys. Times are passed
  // in as seconds, so the test needs no sleeping.
  backend::RateLimiter limiter({2, 2}, 32);
  EXPECT_TRUE(limiter.Allow("a", 0));
  EXPECT_TRUE(limiter.Allow("a", 0));
  EXPECT_FALSE(limiter.Allow("a", 0));
  EXPECT_TRUE(limiter.Allow("b", 0)) << "keys have their own buckets";
  // After a quarter second only 2 * 0.25 = 0.5 token is back, too little for a request. The
  // refusal must not cost that half: at 0.5 s the bucket holds one whole token.
  EXPECT_FALSE(limiter.Allow("a", 0.25));
  EXPECT_TRUE(limiter.Allow("a", 0.5)) << "two per second come back";
  // The table stays bounded: quiet keys make room for new ones.
  for (int i = 0; i < 1000; ++i) limiter.Allow("k" + std::to_string(i), 100 + i);
  EXPECT_LE(limiter.Keys(), 32u);
  EXPECT_TRUE(backend::RateLimiter({0, 0}).Allow("x", 0));
}

TEST(ServerDay, BeginsAtMidnightInUtcPlus8) {
  constexpr int64_t kHour = 3600 * 1000;
  // Midnight in UTC+8 comes eight hours before midnight UTC, hence the subtraction.
  int64_t midnightUtc8 = 20000LL * 24 * kHour - 8 * kHour;  // 2024-10-04 00:00 in UTC+8
  EXPECT_EQ(backend::ServerDay(midnightUtc8), 20000);
  EXPECT_EQ(backend::ServerDay(midnightUtc8 - 1), 19999);
  EXPECT_EQ(backend::ServerDay(midnightUtc8 + 24 * kHour - 1), 20000);
  // Shifted by eight hours this is -1 ms, which belongs to day -1. Division that truncates towards
  // zero would give day 0, so the day has to be rounded down.
  EXPECT_EQ(backend::ServerDay(-8 * kHour - 1), -1);
}

TEST(DeviceToken, IsRandomAndMatchesOnlyItsHash) {
  std::string a = backend::NewDeviceToken(), b = backend::NewDeviceToken();
  EXPECT_NE(a, b);
  EXPECT_TRUE(backend::IsWellFormedToken(a));
  std::string hash = backend::HashDeviceToken(a);
  EXPECT_EQ(hash.size(), 64u);
  EXPECT_EQ(hash.find(a), std::string::npos);
  EXPECT_TRUE(backend::TokenMatches(a, hash));
  EXPECT_FALSE(backend::TokenMatches(b, hash));
  // A stored hash of the wrong length, here 63 characters, must be a plain mismatch.
  EXPECT_FALSE(backend::TokenMatches(a, hash.substr(1)));
  EXPECT_FALSE(backend::TokenMatches("", hash));
}

}  // namespace
}  // namespace server_test
