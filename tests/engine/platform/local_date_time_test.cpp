/*
 * Tests LocalDateTime as a count of 100 ns ticks that starts at 0001-01-01 00:00:00 and ends at
 * kMaxTicks. Calendar parts, arithmetic and text are checked against that count. FromParts and
 * Parse return nothing for bad input, the constructor falls back to tick 0 and logs, and
 * arithmetic stops at the ends of the range.
 */
#include "engine/platform/local_date_time.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"

namespace engine {
namespace {

TEST(LocalDateTime, TicksMatchTheDotNetCount) {
  struct Case {
    LocalDateTime value;
    int64_t ticks;
  };
  // One day is 864,000,000,000 ticks. 1970-01-01 is 719,162 days after the start, which gives
  // 621,355,968,000,000,000. The last row ends in .999 s, so it is 9,999 ticks short of the
  // maximum .9999999.
  const Case cases[] = {
      {LocalDateTime(1, 1, 1), 0},
      {LocalDateTime(1970, 1, 1), 621'355'968'000'000'000},
      {LocalDateTime(2026, 1, 31, 10, 0, 0), 639'054'504'000'000'000},
      {LocalDateTime(2026, 2, 1, 9, 0, 0), 639'055'332'000'000'000},
      {LocalDateTime(2024, 2, 29, 23, 59, 59, 999), 638'448'479'999'990'000},
      {LocalDateTime(9999, 12, 31, 23, 59, 59, 999), LocalDateTime::kMaxTicks - 9'999},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.Ticks(), c.ticks) << c.value.ToString();

  LocalDateTime evening(2026, 1, 31, 10, 0, 0);
  LocalDateTime nextMorning(2026, 2, 1, 9, 0, 0);
  // From 10:00 to 09:00 the next day is 23 hours, less than a full day, although the day of the
  // month differs.
  EXPECT_EQ(nextMorning.TotalSecondsSince(evening), 23 * 3600.0);
  EXPECT_EQ(evening.TotalSecondsSince(nextMorning), -23 * 3600.0);
  EXPECT_EQ(nextMorning.SecondsSince(evening), 23 * 3600);
  EXPECT_LT(evening, nextMorning);
  EXPECT_NE(evening.DayOfMonth(), nextMorning.DayOfMonth());
}

TEST(LocalDateTime, PartsReadBack) {
  LocalDateTime t(2026, 1, 31, 9, 5, 7, 123);
  EXPECT_EQ(t.Year(), 2026);
  EXPECT_EQ(t.Month(), 1);
  EXPECT_EQ(t.Day(), 31);
  EXPECT_EQ(t.DayOfMonth(), 31);
  EXPECT_EQ(t.Hour(), 9);
  EXPECT_EQ(t.Minute(), 5);
  EXPECT_EQ(t.Second(), 7);
  EXPECT_EQ(t.Millisecond(), 123);
  EXPECT_EQ(t.DayOfWeek(), 6);  // a Saturday
  EXPECT_EQ(t.DayOfYear(), 31);
  EXPECT_EQ(t.Date(), LocalDateTime(2026, 1, 31));
  // 2024 is a leap year, so its last day is number 366.
  EXPECT_EQ(LocalDateTime(2024, 12, 31).DayOfYear(), 366);
  EXPECT_EQ(LocalDateTime(1, 1, 1).DayOfWeek(), 1);  // a Monday
}

TEST(LocalDateTime, ImpossiblePartsAreRejected) {
  Log::SetConsoleLevel(LogType::Error);
  EXPECT_TRUE(LocalDateTime::FromParts(2024, 2, 29));
  // Years divisible by 100 are leap years only if 400 divides them too: 2000 passes here, 1900 is
  // among the bad cases below.
  EXPECT_TRUE(LocalDateTime::FromParts(2000, 2, 29));
  struct Case {
    int y, mo, d, h, mi, s, ms;
  };
  // Each row breaks one part while the rest stays valid. 257 is there because it would turn into a
  // valid 1 if it were cut to eight bits before the range check.
  const Case bad[] = {
      {2023, 2, 29, 0, 0, 0, 0},  {1900, 2, 29, 0, 0, 0, 0},   {2026, 4, 31, 0, 0, 0, 0},
      {2026, 13, 1, 0, 0, 0, 0},  {2026, 0, 1, 0, 0, 0, 0},    {2026, 1, 0, 0, 0, 0, 0},
      {2026, 1, 257, 0, 0, 0, 0}, {2026, 257, 1, 0, 0, 0, 0},  {0, 1, 1, 0, 0, 0, 0},
      {10000, 1, 1, 0, 0, 0, 0},  {2026, 1, 1, 24, 0, 0, 0},   {2026, 1, 1, 0, 60, 0, 0},
      {2026, 1, 1, 0, 0, 60, 0},  {2026, 1, 1, 0, 0, 0, 1000}, {2026, 1, 1, -1, 0, 0, 0},
  };
  for (const Case& c : bad) {
    EXPECT_FALSE(LocalDateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms))
        << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s << "." << c.ms;
  }
  // Cleared first, so the match below comes from this constructor call. The logged date is not
  // padded with zeros.
  Log::ClearHistory();
  EXPECT_EQ(LocalDateTime(2026, 2, 30).Ticks(), 0);
  EXPECT_TRUE(Log::HistoryContains("2026-2-30"));
  Log::SetConsoleLevel(LogType::Information);
}

TEST(LocalDateTime, ArithmeticCrossesMonthYearAndLeapDay) {
  // Half a second on top of .500 carries through every part up to the year.
  EXPECT_EQ(LocalDateTime(2025, 12, 31, 23, 59, 59, 500).AddSeconds(0.5), LocalDateTime(2026, 1, 1));
  EXPECT_EQ(LocalDateTime(2024, 3, 1).AddDays(-1), LocalDateTime(2024, 2, 29));
  EXPECT_EQ(LocalDateTime(2023, 3, 1).AddDays(-1), LocalDateTime(2023, 2, 28));
  EXPECT_EQ(LocalDateTime(2026, 1, 31, 10).AddHours(23), LocalDateTime(2026, 2, 1, 9));
  // One millisecond is 10,000 ticks, so 1.5 ms must give 15,000: the fraction is kept.
  EXPECT_EQ(LocalDateTime(2026, 1, 1).AddMilliseconds(1.5).Ticks() - LocalDateTime(2026, 1, 1).Ticks(),
            15'000);
  // Clamped at both ends instead of wrapping.
  EXPECT_EQ(LocalDateTime(9999, 12, 31).AddDays(2).Ticks(), LocalDateTime::kMaxTicks);
  EXPECT_EQ(LocalDateTime(1, 1, 1).AddSeconds(-1).Ticks(), 0);
  // 1e300 seconds fits no 64-bit tick count, so the limit has to apply before the value becomes an
  // integer.
  EXPECT_EQ(LocalDateTime(2026, 1, 1).AddSeconds(1e300).Ticks(), LocalDateTime::kMaxTicks);
  EXPECT_EQ(LocalDateTime::FromTicks(-5).Ticks(), 0);
}

TEST(LocalDateTime, TextRoundTripsExactly) {
  EXPECT_EQ(LocalDateTime(2026, 1, 31, 10).ToString(), "2026-01-31 10:00:00.0000000");
  EXPECT_EQ(LocalDateTime(1, 1, 1).ToString(), "0001-01-01 00:00:00.0000000");
  EXPECT_EQ(LocalDateTime::FromTicks(LocalDateTime::kMaxTicks).ToString(), "9999-12-31 23:59:59.9999999");
  // 123 ms are 1,230,000 ticks; 4,567 more give the seven digits 1234567.
  EXPECT_EQ(LocalDateTime(2026, 2, 1, 9, 5, 7, 123).AddTicks(4567).ToString(), "2026-02-01 09:05:07.1234567");

  // Covers both ends of the range, a single tick, and a value whose last digit would be lost if
  // the text kept only milliseconds.
  for (int64_t ticks : {int64_t{0}, int64_t{1}, int64_t{639'054'504'000'000'000},
                        int64_t{638'448'479'999'990'001}, LocalDateTime::kMaxTicks}) {
    LocalDateTime t = LocalDateTime::FromTicks(ticks);
    auto back = LocalDateTime::Parse(t.ToString());
    ASSERT_TRUE(back) << t.ToString();
    EXPECT_EQ(back->Ticks(), ticks);
  }
}

TEST(LocalDateTime, BadTextParsesToNothing) {
  // The accepted form has exactly 27 characters. Some rows have the wrong length or separators.
  // Others have the right length but hold a sign, letter, space or line break where a digit
  // belongs, or a part out of range. The row with full-width digits shows that only ASCII digits
  // count.
  const char* bad[] = {
      "",
      "2026-01-31",
      "2026-01-31 10:00:00",
      "2026-01-31 10:00:00.000000",
      "2026-01-31 10:00:00.00000000",
      "2026-01-31T10:00:00.0000000",
      "2026/01/31 10:00:00.0000000",
      "2026-13-01 00:00:00.0000000",
      "2026-02-30 00:00:00.0000000",
      "2026-01-31 24:00:00.0000000",
      "2026-01-31 10:60:00.0000000",
      "2026-01-31 10:00:60.0000000",
      "0000-01-01 00:00:00.0000000",
      "+026-01-31 10:00:00.0000000",
      "2026-01-31 10:00:00.000000x",
      "2026-01-31 10:00:00.-000000",
      " 2026-01-31 10:00:00.000000",
      "2026-01-31 10:00:00.000000\n",
      "1/31/2026 10:00:00 AM",
      "２０２６-01-31 10:00:00.0000000",
  };
  for (const char* text : bad) EXPECT_FALSE(LocalDateTime::Parse(text)) << '"' << text << '"';
  EXPECT_FALSE(LocalDateTime::Parse(std::string_view("2026-01-31 10:00:00\0000000", 27)));
}

}  // namespace
}  // namespace engine
