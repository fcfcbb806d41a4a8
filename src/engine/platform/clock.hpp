#pragma once
// The one clock every time read in the game goes through: local date-time (daily resets, lives),
// UTC milliseconds (server stamps) and a monotonic real-time counter. Tests fix it to a moment and
// move it forward by hand; UseSystem goes back to the real clock.
#include <cstdint>
#include <mutex>

#include "engine/platform/local_date_time.hpp"

namespace engine {

class Clock {
 public:
  static Clock& Get();

  // The local wall-clock time now (the system time zone, through localtime_r).
  LocalDateTime Now() const;
  // Whole milliseconds since 1970-01-01 00:00:00 UTC, truncated.
  int64_t UtcMillis() const;
  // Seconds since the clock was created, never going backwards; frozen while the clock is fixed
  // except for Advance.
  double RealtimeSeconds() const;

  // Freezes the clock at a local time. The matching UTC instant is worked out through the system time
  // zone (mktime); the overload takes it explicitly.
  void SetFixed(const LocalDateTime& local);
  void SetFixed(const LocalDateTime& local, int64_t utcMillis);
  // Moves a fixed clock on (local, UTC and real time alike). On the system clock it is logged and ignored.
  void Advance(double seconds);
  void UseSystem();
  bool IsFixed() const;

  // Conversions through the system time zone (the ones Now and SetFixed use).
  static LocalDateTime LocalFromUtcMillis(int64_t utcMillis);
  static int64_t UtcMillisFromLocal(const LocalDateTime& local);

 private:
  Clock();

  mutable std::mutex mutex_;  // guards the fixed state; reads come from the HTTP workers too
  bool fixed_ = false;
  LocalDateTime fixedLocal_;
  int64_t fixedUtcMillis_ = 0;
  double fixedRealtime_ = 0.0;
  double realtimeOffset_ = 0.0;  // added to the steady clock after a fixed period ends
  int64_t steadyStartNs_ = 0;
};

}  // namespace engine
