// The composite format of the game's texts.
#include "util/text_format.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/log.hpp"

namespace {

// The number after D is a minimum count of digits, so 4 in D2 is padded to 04 while 123 keeps all
// three. A minus sign is not counted: -5 in D2 gives -05, three characters.
TEST(TextFormat, FillsPlaceholders) {
  EXPECT_EQ(Format("第{0}关", 12), "第12关");
  EXPECT_EQ(Format("{1}-{0}-{1}", "a", std::string("b")), "b-a-b");
  EXPECT_EQ(Format("{0:D2}:{1:D2}", 4, 0), "04:00");
  EXPECT_EQ(Format("{0:D2}", 123), "123");
  EXPECT_EQ(Format("{0:D2}", -5), "-05");
  EXPECT_EQ(Format("{0:D4}", uint64_t{7}), "0007");
  EXPECT_EQ(Format("{0:N0}", 0), "0");
  EXPECT_EQ(Format("{0:N0}", 999), "999");
  EXPECT_EQ(Format("{0:N0}", 1000), "1,000");
  EXPECT_EQ(Format("{0:N0}", -1234567), "-1,234,567");
  EXPECT_EQ(Format("{0:N0}", int64_t{9'876'543'210}), "9,876,543,210");
  EXPECT_EQ(Format("{0:N2}", 1234.5), "1,234.50");
  EXPECT_EQ(Format("{0:N0}", 98.0f), "98");
  EXPECT_EQ(Format("{0:F2}", 0.5), "0.50");
  EXPECT_EQ(Format("{0}/{1}", true, false), "True/False");
  // Doubled braces stand for literal ones, so this reads as {{, then {0}, then }}, and gives {1}.
  EXPECT_EQ(Format("{{{0}}}", 1), "{1}");
}

// Sums such as 0.1 + 0.2 need all 17 digits to read back as the same double. The rows also sit on
// both sides of each switch to exponent form: 1e14 and 0.0001 stay plain, 1e15 and 0.00001 do not.
TEST(TextFormat, FloatsInShortestRoundTripForm) {
  struct Case {
    double value;
    const char* text;
  } doubles[] = {{0.3, "0.3"},
                 {30.0, "30"},
                 {-2.5, "-2.5"},
                 {0.1 + 0.2, "0.30000000000000004"},
                 {1e14, "100000000000000"},
                 {1e15, "1E+15"},
                 {0.0001, "0.0001"},
                 {0.00001, "1E-05"},
                 {123456.789, "123456.789"},
                 {0.0, "0"}};
  for (const Case& c : doubles) EXPECT_EQ(Format("{0}", c.value), c.text) << c.text;
  // A float has to be formatted at its own precision: widened to double first, 0.8f would print as
  // 0.800000011920929.
  EXPECT_EQ(Format("{0}", 0.8f), "0.8");
  EXPECT_EQ(Format("{0}", 98.0f), "98");
  EXPECT_EQ(Format("{0}", 1.0f / 3.0f), "0.33333334");
}

TEST(TextFormat, BadPlaceholdersAreKeptAndLogged) {
  engine::Log::SetHistoryLimit(100);
  struct Case {
    const char* format;
    const char* text;
  } cases[] = {
      {"{1}", "{1}"},          // no such argument
      {"{x}", "{x}"},          // not an index
      {"{0:D2}", "{0:D2}"},    // D of a float
      {"{0:Q}", "{0:Q}"},      // unknown format
      {"left {0", "left {0"},  // left open
      {"a}b", "a}b"},          // lone closing brace
  };
  for (const Case& c : cases) {
    // Emptied for each row, so that a match below can only come from this row's call.
    engine::Log::ClearHistory();
    // Every row gets the single argument 1.5, which puts {1} out of range and makes D2 a format
    // its type cannot take.
    EXPECT_EQ(Format(c.format, 1.5), c.text);
    EXPECT_TRUE(engine::Log::HistoryContains(c.format)) << c.format;
  }
}

// Widths come from the text: a signed or absurd one is a malformed placeholder, kept as typed (it once
// reached a string size as -1 and threw).
TEST(TextFormat, WidthsOutsideZeroTo99AreKeptAsTyped) {
  // The limits are tested from both sides: D99 pads 7 with 98 zeros, D100 is refused, and a width
  // of 0 is still valid.
  engine::Log::SetHistoryLimit(100);
  struct Case {
    const char* format;
    std::string text;
    bool logged;
  } cases[] = {
      {"{0:D-1}", "{0:D-1}", true},
      {"{0:D-9}", "{0:D-9}", true},
      {"{0:N-1}", "{0:N-1}", true},
      {"{0:F-2}", "{0:F-2}", true},
      {"{0:D99999999}", "{0:D99999999}", true},
      {"{0:D100}", "{0:D100}", true},
      {"{0:D99}", std::string(98, '0') + "7", false},
      {"{0:D0}", "7", false},
      {"{0:F0}", "7", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    engine::Log::ClearHistory();
    std::string text;
    // If Format throws, text stays empty, the next check fails too, and the loop goes on to the
    // remaining rows.
    EXPECT_NO_THROW(text = Format(c.format, 7));
    EXPECT_EQ(text, c.text);
    // Compared in both directions: the valid rows must leave no log entry that quotes their
    // format.
    EXPECT_EQ(engine::Log::HistoryContains(c.format), c.logged);
  }
}

}  // namespace
