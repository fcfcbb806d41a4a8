#pragma once
// The server's clocks, injectable: UTC milliseconds for stored times and server days, steady seconds for
// the rate limits.
#include <chrono>
#include <cstdint>

namespace backend {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowMs() const = 0;
  virtual double SteadySeconds() const = 0;
};

class SystemClock final : public Clock {
 public:
  int64_t NowMs() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  double SteadySeconds() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
};

// The server's day for every daily counter: days counted from 00:00 in UTC+8.
inline int32_t ServerDay(int64_t utcMs) {
  constexpr int64_t kOffset = 8LL * 3600 * 1000, kDay = 24LL * 3600 * 1000;
  int64_t t = utcMs + kOffset;
  return static_cast<int32_t>(t >= 0 ? t / kDay : (t - kDay + 1) / kDay);
}

}  // namespace backend
