/*
 * Tests the process-wide Clock in both modes: following the operating system, and fixed at a set
 * time that moves with Advance. Three values are watched side by side: local calendar time, UTC
 * milliseconds and real-time seconds. The calendar may jump either way, while real time must not
 * go back, even when the mode changes. Tests that need a known zone set TZ for their own scope.
 */
#include "engine/platform/clock.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// Runs a test in a given time zone (POSIX TZ rules need no zone database) and puts the old one back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    // Copied into a string, because the pointer from getenv may become invalid once setenv changes
    // the variable.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    // Makes the C library read TZ again; changing the variable alone need not affect later
    // conversions.
    tzset();
  }
  ~ScopedTimeZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // Empty when TZ was not set at all, which the destructor restores by unsetting it rather than by
  // storing an empty text.
  std::optional<std::string> old_;
};

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsoleLevel(LogType::Error); }
  // The clock is shared by all tests in the process, so a fixed time left behind would leak into
  // the next one.
  void TearDown() override {
    Clock::Get().UseSystem();
    Log::SetConsoleLevel(LogType::Information);
  }
};

TEST_F(ClockTest, SystemClockAgreesWithTheOperatingSystem) {
  Clock& clock = Clock::Get();
  ASSERT_FALSE(clock.IsFixed());
  int64_t before = static_cast<int64_t>(std::time(nullptr)) * 1000;
  int64_t utc = clock.UtcMillis();
  EXPECT_GE(utc, before);
  // time() cuts to whole seconds, so up to 999 ms of the difference are expected; the rest is
  // slack.
  EXPECT_LT(utc, before + 2000);

  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  LocalDateTime local = clock.Now();
  EXPECT_EQ(local.Year(), tm.tm_year + 1900);
  EXPECT_EQ(local.DayOfYear(), tm.tm_yday + 1);
  EXPECT_NEAR(local.Hour() * 3600 + local.Minute() * 60 + local.Second(),
              tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec, 2);

  double r1 = clock.RealtimeSeconds();
  double r2 = clock.RealtimeSeconds();
  EXPECT_GE(r2, r1);
}

TEST_F(ClockTest, LocalAndUtcFollowTheTimeZone) {
  // POSIX writes the offset with the sign reversed: CST-8 is eight hours ahead of UTC.
  ScopedTimeZone shanghai("CST-8");
  LocalDateTime morning(2026, 1, 31, 10, 0, 0);
  // 10:00 local time is 02:00 UTC.
  EXPECT_EQ(Clock::UtcMillisFromLocal(morning), 1'769'824'800'000);
  EXPECT_EQ(Clock::LocalFromUtcMillis(1'769'824'800'123), morning.AddMilliseconds(123));
  // One millisecond before the epoch has to round down to 07:59:59.999, not towards zero.
  EXPECT_EQ(Clock::LocalFromUtcMillis(-1), LocalDateTime(1970, 1, 1, 7, 59, 59, 999));

  // Without a second argument, UTC is worked out from the local time and the zone.
  Clock::Get().SetFixed(morning);
  EXPECT_EQ(Clock::Get().UtcMillis(), 1'769'824'800'000);
}

TEST_F(ClockTest, FixedClockMovesOnlyWithAdvance) {
  Clock& clock = Clock::Get();
  LocalDateTime start(2026, 1, 31, 23, 59, 30);
  // The second argument sets the UTC milliseconds directly, so this test does not depend on the
  // zone.
  clock.SetFixed(start, 1'000'000);
  double realStart = clock.RealtimeSeconds();
  EXPECT_TRUE(clock.IsFixed());
  EXPECT_EQ(clock.Now(), start);
  EXPECT_EQ(clock.Now(), start);

  clock.Advance(90.5);
  // 23:59:30 plus 90.5 s crosses midnight and the end of the month.
  EXPECT_EQ(clock.Now(), LocalDateTime(2026, 2, 1, 0, 1, 0, 500));
  EXPECT_EQ(clock.Now().DayOfMonth(), 1);
  EXPECT_EQ(clock.UtcMillis(), 1'090'500);
  EXPECT_DOUBLE_EQ(clock.RealtimeSeconds() - realStart, 90.5);

  // Going back moves the calendar (a player changing the date) but never real time.
  clock.Advance(-3600);
  EXPECT_EQ(clock.Now(), LocalDateTime(2026, 1, 31, 23, 1, 0, 500));
  EXPECT_EQ(clock.UtcMillis(), 1'090'500 - 3'600'000);
  EXPECT_DOUBLE_EQ(clock.RealtimeSeconds() - realStart, 90.5);

  double frozen = clock.RealtimeSeconds();
  clock.UseSystem();
  EXPECT_FALSE(clock.IsFixed());
  EXPECT_GE(clock.RealtimeSeconds(), frozen);
  EXPECT_GT(clock.Now().Year(), 2020);
}

TEST_F(ClockTest, AdvanceOnTheSystemClockOrByNonsenseIsIgnored) {
  Clock& clock = Clock::Get();
  Log::ClearHistory();
  clock.Advance(3600);
  EXPECT_TRUE(Log::HistoryContains("not fixed"));
  // The rejected hour would show up here as 3,600,000 ms.
  EXPECT_LT(std::abs(clock.UtcMillis() - static_cast<int64_t>(std::time(nullptr)) * 1000), 2000);

  clock.SetFixed(LocalDateTime(2026, 1, 1), 0);
  clock.Advance(std::nan(""));
  clock.Advance(std::numeric_limits<double>::infinity());
  EXPECT_EQ(clock.Now(), LocalDateTime(2026, 1, 1));
  EXPECT_EQ(clock.UtcMillis(), 0);
  clock.Advance(1e300);  // clamped, no overflow
  EXPECT_EQ(clock.Now().Ticks(), LocalDateTime::kMaxTicks);
}

}  // namespace
}  // namespace engine
