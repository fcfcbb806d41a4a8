/*
 * Converts between calendar fields and the single tick count a LocalDateTime holds. Parts pass
 * ValidParts before TicksOf folds them into ticks, and the getters work the fields out of the
 * count again on each call, with std::chrono handling the calendar. Arithmetic runs from
 * AddSeconds through AddMilliseconds and AddTicks to FromTicks, whose clamp keeps results within
 * 0..kMaxTicks. No time zone enters into it.
 */
#include "engine/platform/local_date_time.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

// The day of tick 0. sys_days counts from 1970, so day numbers are taken relative to this one.
constexpr sys_days kFirstDay = sys_days(year_month_day(year(1), month(1), day(1)));

bool ValidParts(int y, int mo, int d, int h, int mi, int s, int ms) {
  // Range first: chrono's day and month keep only a byte, so 257 would read as 1.
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31) return false;
  // ok() knows month lengths and leap years: 29 February passes for 2024 and fails for 2023.
  if (!year_month_day(year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))).ok())
    return false;
  return h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60 && ms >= 0 && ms < 1000;
}

// Expects parts that ValidParts has accepted. For example, 0001-01-02 00:00:01 is 1 day, so 86,401
// seconds and 864,010,000,000 ticks.
int64_t TicksOf(int y, int mo, int d, int h, int mi, int s, int64_t subSecondTicks) {
  auto days =
      (sys_days(year_month_day(year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d)))) -
       kFirstDay)
          .count();
  // Widened before multiplying: the last day, number 3,652,058, comes to about 315 billion
  // seconds, past 32 bits.
  int64_t seconds = static_cast<int64_t>(days) * 86400 + h * 3600 + mi * 60 + s;
  return seconds * LocalDateTime::kTicksPerSecond + subSecondTicks;
}

int64_t Clamp(int64_t ticks) {
  return std::clamp<int64_t>(ticks, 0, LocalDateTime::kMaxTicks);
}

// Reads exactly `width` decimal digits at `pos`.
bool Digits(std::string_view text, size_t pos, size_t width, int64_t& out) {
  // There is no bounds check here: the text must reach pos + width, which Parse ensures by its
  // length test. On failure out holds the digits read so far.
  out = 0;
  for (size_t i = pos; i < pos + width; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

}  // namespace

LocalDateTime::LocalDateTime(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
  // When the parts are rejected, ticks_ keeps its initial 0, which is the date the log names.
  if (auto made = FromParts(year, month, day, hour, minute, second, millisecond)) {
    ticks_ = made->ticks_;
  } else {
    Log::Errorf("LocalDateTime: {}-{}-{} {}:{}:{}.{} is not a valid date-time, using 0001-01-01", year, month,
                day, hour, minute, second, millisecond);
  }
}

std::optional<LocalDateTime> LocalDateTime::FromParts(int year, int month, int day, int hour, int minute,
                                                      int second, int millisecond) {
  if (!ValidParts(year, month, day, hour, minute, second, millisecond)) return std::nullopt;
  // The private constructor does not clamp; accepted parts cannot leave the range.
  return LocalDateTime(TicksOf(year, month, day, hour, minute, second, millisecond * kTicksPerMillisecond));
}

LocalDateTime LocalDateTime::FromTicks(int64_t ticks) {
  return LocalDateTime(Clamp(ticks));
}

LocalDateTime::Civil LocalDateTime::ToCivil() const {
  // ticks_ is never negative, so the division drops the time of day: 864,000,000,000 ticks is day
  // 1, 0001-01-02.
  year_month_day ymd(kFirstDay + std::chrono::days(ticks_ / kTicksPerDay));
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

int LocalDateTime::Year() const {
  return ToCivil().year;
}
int LocalDateTime::Month() const {
  return ToCivil().month;
}
int LocalDateTime::Day() const {
  return ToCivil().day;
}
// Day 0 gives (0 + 1) % 7 = 1, Monday, and day 6 gives 0, Sunday.
int LocalDateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<int>((ticks_ / kTicksPerDay + 1) % 7);
}
// Counts the whole days since 1 January of the same year, plus one: 1 February has 31 days before
// it and gives 32.
int LocalDateTime::DayOfYear() const {
  Civil c = ToCivil();
  return static_cast<int>((ticks_ - TicksOf(c.year, 1, 1, 0, 0, 0, 0)) / kTicksPerDay) + 1;
}
// The time getters take the remainder of the next larger unit and divide it by their own: 10:30
// leaves 37,800 seconds' worth of ticks, and 37,800 / 3600 is 10.
int LocalDateTime::Hour() const {
  return static_cast<int>(ticks_ % kTicksPerDay / (3600 * kTicksPerSecond));
}
int LocalDateTime::Minute() const {
  return static_cast<int>(ticks_ % (3600 * kTicksPerSecond) / (60 * kTicksPerSecond));
}
int LocalDateTime::Second() const {
  return static_cast<int>(ticks_ % (60 * kTicksPerSecond) / kTicksPerSecond);
}
int LocalDateTime::Millisecond() const {
  return static_cast<int>(ticks_ % kTicksPerSecond / kTicksPerMillisecond);
}

LocalDateTime LocalDateTime::AddTicks(int64_t ticks) const {
  // Both operands are bounded well inside int64 once the addend is clamped to the full span.
  int64_t bounded = std::clamp<int64_t>(ticks, -kMaxTicks, kMaxTicks);
  return FromTicks(ticks_ + bounded);
}

LocalDateTime LocalDateTime::AddMilliseconds(double ms) const {
  // NaN compares false with both limits below and would reach the integer cast, which is undefined
  // for it.
  if (std::isnan(ms)) {
    Log::Error("LocalDateTime::AddMilliseconds: NaN ignored");
    return *this;
  }
  double ticks = std::round(ms * kTicksPerMillisecond);
  // The limits are tested while the value is still a double, since casting an infinity or a value
  // past int64 is undefined. A step below the lower limit ends at tick 0 whatever the starting
  // date.
  if (ticks > static_cast<double>(kMaxTicks)) return FromTicks(kMaxTicks);
  if (ticks < -static_cast<double>(kMaxTicks)) return FromTicks(0);
  return AddTicks(static_cast<int64_t>(ticks));
}

LocalDateTime LocalDateTime::AddSeconds(double seconds) const {
  return AddMilliseconds(seconds * 1000.0);
}

std::string LocalDateTime::ToString() const {
  Civil c = ToCivil();
  // The fraction is the tick remainder of the second, padded to seven digits: 123 ticks print as
  // .0000123.
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:07}", c.year, c.month, c.day, Hour(), Minute(),
                     Second(), ticks_ % kTicksPerSecond);
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
  // yyyy-MM-dd HH:mm:ss.fffffff
  // 0123456789012345678901234567
  if (text.size() != 27) return std::nullopt;
  // These indexes exist because the length is already known to be 27.
  if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':' ||
      text[19] != '.')
    return std::nullopt;
  int64_t y, mo, d, h, mi, s, f;
  if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) ||
      !Digits(text, 11, 2, h) || !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s) ||
      !Digits(text, 20, 7, f))
    return std::nullopt;
  // The fraction needs no check, hence the 0: seven digits reach at most 9,999,999, just under one
  // second of ticks.
  if (!ValidParts(static_cast<int>(y), static_cast<int>(mo), static_cast<int>(d), static_cast<int>(h),
                  static_cast<int>(mi), static_cast<int>(s), 0))
    return std::nullopt;
  return LocalDateTime(TicksOf(static_cast<int>(y), static_cast<int>(mo), static_cast<int>(d),
                               static_cast<int>(h), static_cast<int>(mi), static_cast<int>(s), f));
}

}  // namespace engine
