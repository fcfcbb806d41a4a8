/*
 * Answers time reads from either the system clock or a frozen moment, as fixed_ decides. Now and
 * UtcMillis hold the mutex only to check for the frozen values, then read system_clock outside it,
 * while RealtimeSeconds counts on steady_clock, which changes to the system time do not move.
 * SetFixed captures the real-time count, Advance moves the frozen values together and UseSystem
 * carries the count over, so Advance has an effect only between SetFixed and UseSystem.
 */
#include "engine/platform/clock.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 as ticks

int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Rounds toward negative infinity where plain division truncates toward zero, so instants before
// 1970 fall in the right unit: FloorDiv(-1, 1000) is -1, not 0. b must not be zero.
int64_t FloorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

Clock& Clock::Get() {
  static Clock clock;
  return clock;
}

Clock::Clock() : steadyStartNs_(SteadyNs()) {}

LocalDateTime Clock::LocalFromUtcMillis(int64_t utcMillis) {
  time_t seconds = static_cast<time_t>(FloorDiv(utcMillis, 1000));
  // The floored seconds keep this in 0..999 even before the epoch: -1500 ms gives seconds -2 and
  // ms 500.
  int64_t ms = utcMillis - static_cast<int64_t>(seconds) * 1000;
  std::tm tm{};
  if (!localtime_r(&seconds, &tm)) {
    Log::Errorf("Clock: localtime_r failed for {} ms, using UTC", utcMillis);
    return LocalDateTime::FromTicks(kUnixEpochTicks + utcMillis * LocalDateTime::kTicksPerMillisecond);
  }
  // tm counts years from 1900 and months from 0. A leap second may read as 60, which FromParts
  // would reject, so it is folded into 59.
  auto whole = LocalDateTime::FromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                                        std::min(tm.tm_sec, 59));
  if (!whole) return {};
  return whole->AddTicks(ms * LocalDateTime::kTicksPerMillisecond);
}

int64_t Clock::UtcMillisFromLocal(const LocalDateTime& local) {
  std::tm tm{};
  tm.tm_year = local.Year() - 1900;
  tm.tm_mon = local.Month() - 1;
  tm.tm_mday = local.Day();
  tm.tm_hour = local.Hour();
  tm.tm_min = local.Minute();
  tm.tm_sec = local.Second();
  // -1 leaves it to mktime to work out whether daylight saving time applies at this local time.
  tm.tm_isdst = -1;
  time_t seconds = mktime(&tm);
  if (seconds == static_cast<time_t>(-1)) {
    // Either one second before the epoch or out of range for time_t; treat local as UTC then.
    return (local.Ticks() - kUnixEpochTicks) / LocalDateTime::kTicksPerMillisecond;
  }
  return static_cast<int64_t>(seconds) * 1000 + local.Millisecond();
}

LocalDateTime Clock::Now() const {
  {
    std::lock_guard lock(mutex_);
    if (fixed_) return fixedLocal_;
  }
  auto now = std::chrono::system_clock::now();
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
  int64_t ms = FloorDiv(ns, 1'000'000);
  // Keep the sub-millisecond part too: stored stamps get all seven fraction digits.
  int64_t subMsTicks = (ns - ms * 1'000'000) / 100;
  return LocalFromUtcMillis(ms).AddTicks(subMsTicks);
}

int64_t Clock::UtcMillis() const {
  {
    std::lock_guard lock(mutex_);
    if (fixed_) return fixedUtcMillis_;
  }
  auto now = std::chrono::system_clock::now();
  return FloorDiv(std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count(),
                  1'000'000);
}

double Clock::RealtimeSeconds() const {
  std::lock_guard lock(mutex_);
  if (fixed_) return fixedRealtime_;
  return realtimeOffset_ + static_cast<double>(SteadyNs() - steadyStartNs_) / 1e9;
}

void Clock::SetFixed(const LocalDateTime& local) {
  SetFixed(local, UtcMillisFromLocal(local));
}

void Clock::SetFixed(const LocalDateTime& local, int64_t utcMillis) {
  // Read before taking the lock, because RealtimeSeconds locks the same non-recursive mutex. On a
  // clock that is already fixed this is the frozen count, so fixing again does not reset it.
  double realtime = RealtimeSeconds();
  std::lock_guard lock(mutex_);
  fixed_ = true;
  fixedLocal_ = local;
  fixedUtcMillis_ = utcMillis;
  fixedRealtime_ = realtime;
}

void Clock::Advance(double seconds) {
  if (!std::isfinite(seconds)) {
    Log::Errorf("Clock::Advance: {} seconds ignored", seconds);
    return;
  }
  // No further than the whole representable span, so the millisecond count cannot overflow.
  constexpr double kSpan = static_cast<double>(LocalDateTime::kMaxTicks / LocalDateTime::kTicksPerSecond);
  seconds = std::clamp(seconds, -kSpan, kSpan);
  std::lock_guard lock(mutex_);
  if (!fixed_) {
    Log::Warning("Clock::Advance: the clock is not fixed, ignored");
    return;
  }
  fixedLocal_ = fixedLocal_.AddSeconds(seconds);
  // Kept in whole milliseconds: advancing by 0.0004 s moves the local time by 4000 ticks but adds
  // 0 here.
  fixedUtcMillis_ += static_cast<int64_t>(std::llround(seconds * 1000.0));
  fixedRealtime_ += std::max(0.0, seconds);  // real time never runs backwards
}

void Clock::UseSystem() {
  std::lock_guard lock(mutex_);
  // Without this test, a call on the system clock would replace the running offset with an old
  // fixedRealtime_.
  if (fixed_) {
    // Real time carries on from where the fixed period left it, so it never jumps back.
    realtimeOffset_ = fixedRealtime_;
    // A new baseline makes the steady part start from zero, so time spent fixed is not added on
    // top of the offset.
    steadyStartNs_ = SteadyNs();
  }
  fixed_ = false;
}

bool Clock::IsFixed() const {
  std::lock_guard lock(mutex_);
  return fixed_;
}

}  // namespace engine
