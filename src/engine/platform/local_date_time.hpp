#pragma once
// A local (wall-clock) date-time held as ticks: 100 ns units since 0001-01-01 00:00:00, the same
// count as .NET's DateTime.Ticks, so stored values and differences match the game's records.
//
// Stored as text in exactly one form, "yyyy-MM-dd HH:mm:ss.fffffff" (seven fraction digits are the
// sub-second ticks), e.g. "2026-01-31 10:00:00.0000000"; ToString and Parse round-trip exactly.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class LocalDateTime {
 public:
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

  // 0001-01-01 00:00:00
  LocalDateTime() = default;
  // Out-of-range parts are logged and give 0001-01-01 00:00:00.
  LocalDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                int millisecond = 0);
  // nullopt when a part is out of range (month 13, 31 April, 29 February of a common year, ...).
  static std::optional<LocalDateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                                int second = 0, int millisecond = 0);
  // Clamped to [0, kMaxTicks].
  static LocalDateTime FromTicks(int64_t ticks);

  int64_t Ticks() const { return ticks_; }
  int Year() const;
  int Month() const;  // 1..12
  int Day() const;    // 1..31
  int DayOfMonth() const { return Day(); }
  int DayOfWeek() const;  // 0 = Sunday .. 6 = Saturday
  int DayOfYear() const;  // 1..366
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  // Midnight at the start of the same day.
  LocalDateTime Date() const { return FromTicks(ticks_ - ticks_ % kTicksPerDay); }

  // Results past the representable range are clamped.
  LocalDateTime AddTicks(int64_t ticks) const;
  LocalDateTime AddMilliseconds(double ms) const;
  LocalDateTime AddSeconds(double seconds) const;
  LocalDateTime AddMinutes(double minutes) const { return AddSeconds(minutes * 60.0); }
  LocalDateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }
  LocalDateTime AddDays(double days) const { return AddSeconds(days * 86400.0); }

  // this - earlier, negative when `earlier` is later.
  int64_t TicksSince(const LocalDateTime& earlier) const { return ticks_ - earlier.ticks_; }
  double TotalSecondsSince(const LocalDateTime& earlier) const {
    return static_cast<double>(TicksSince(earlier)) / kTicksPerSecond;
  }
  // Whole seconds, truncated toward zero.
  int64_t SecondsSince(const LocalDateTime& earlier) const { return TicksSince(earlier) / kTicksPerSecond; }

  // "yyyy-MM-dd HH:mm:ss.fffffff"
  std::string ToString() const;
  // Exactly the ToString form; anything else (other lengths, separators, signs, spaces, impossible
  // dates) gives nullopt.
  static std::optional<LocalDateTime> Parse(std::string_view text);

  auto operator<=>(const LocalDateTime&) const = default;

 private:
  explicit LocalDateTime(int64_t ticks) : ticks_(ticks) {}
  struct Civil {
    int year, month, day;
  };
  Civil ToCivil() const;

  int64_t ticks_ = 0;
};

}  // namespace engine
