/*
 * Checks how marked-up text is split into runs of one size and colour. A table pairs each input
 * with hand-built runs, and RichText::Parse must return exactly that list, so both the text and
 * the places where runs split or merge count. A second test covers parsing with markup switched
 * off, stripping tags and reading colour values.
 */
#include "engine/render/rich_text.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Size and colour stay at TextRun's defaults, which is what text outside any tag must compare
// equal to.
TextRun Plain(std::string t) {
  TextRun r;
  r.text = std::move(t);
  return r;
}
TextRun Sized(std::string t, float size) {
  TextRun r = Plain(std::move(t));
  r.size = size;
  return r;
}
// A size of 0 means that no size tag applies; nested cases pass both values, as for "b" at size
// 50.
TextRun Colored(std::string t, const char* hex, float size = 0) {
  TextRun r = Sized(std::move(t), size);
  r.hasColor = true;
  r.color = Color::Hex(hex);
  return r;
}

// Prints the size cut to a whole number and only whether a colour is set, so got and want lines
// that look alike can still differ in the colour's value.
std::string Show(const std::vector<TextRun>& runs) {
  std::string s;
  for (auto& r : runs) {
    s += "[" + r.text;
    if (r.size > 0) s += " size=" + std::to_string(static_cast<int>(r.size));
    if (r.hasColor) s += " color";
    s += "]";
  }
  return s;
}

TEST(RichTextTest, ParsesMarkupIntoRuns) {
  struct Case {
    const char* input;
    std::vector<TextRun> runs;
  };
  const Case cases[] = {
      {"", {}},
      {"画龙点睛", {Plain("画龙点睛")}},
      {"<size=60>大</size>小", {Sized("大", 60), Plain("小")}},
      {"得<color=#B22222>红包</color>了", {Plain("得"), Colored("红包", "#B22222"), Plain("了")}},
      {"<color=#F2C14E80>半</color>", {Colored("半", "#F2C14E80")}},
      {"<color=red>赤</color>", {Colored("赤", "#FF0000")}},
      {"<color=\"#2E8B57\">玉</color>", {Colored("玉", "#2E8B57")}},
      // Nesting: each kind closes its own innermost tag.
      {"<size=50>a<color=#FF0000>b<size=20>c</size>d</color>e</size>f",
       {Sized("a", 50), Colored("b", "#FF0000", 50), Colored("c", "#FF0000", 20), Colored("d", "#FF0000", 50),
        Sized("e", 50), Plain("f")}},
      {"<color=#FF0000><color=#00FF00>g</color>r</color>",
       {Colored("g", "#00FF00"), Colored("r", "#FF0000")}},
      // Tags that open and close with nothing between leave nothing behind.
      {"a<size=10></size>b", {Plain("ab")}},
      // Unknown tags, bad values and stray closing tags are text as typed.
      {"<b>粗</b>", {Plain("<b>粗</b>")}},
      {"<size=abc>x</size>", {Plain("<size=abc>x</size>")}},
      {"<size=-5>x", {Plain("<size=-5>x")}},
      {"<color=#12345>x", {Plain("<color=#12345>x")}},
      {"<color=blurple>x", {Plain("<color=blurple>x")}},
      {"x</color>y", {Plain("x</color>y")}},
      {"1 < 2 > 0", {Plain("1 < 2 > 0")}},
      {"a<b", {Plain("a<b")}},
      {"<<size=30>x", {Plain("<"), Sized("x", 30)}},
      // An unclosed tag runs to the end.
      {"前<size=30>后", {Plain("前"), Sized("后", 30)}},
      {"<color=#0000FF>蓝", {Colored("蓝", "#0000FF")}},
  };
  for (const Case& c : cases) {
    auto runs = RichText::Parse(c.input);
    // The loop goes on after a mismatch, so the input is printed to tell which case failed.
    EXPECT_EQ(runs, c.runs) << "input: " << c.input << "\n got: " << Show(runs)
                            << "\n want: " << Show(c.runs);
  }
}

TEST(RichTextTest, PlainModeAndStripping) {
  EXPECT_EQ(RichText::Parse("<size=9>x</size>", false), std::vector<TextRun>{Plain("<size=9>x</size>")});
  // Only tags that Parse understands are removed; the unknown <i> stays as text.
  EXPECT_EQ(RichText::Strip("<color=#FF0000>金</color><size=3>榜</size><i>题名</i>"), "金榜<i>题名</i>");
  Color c;
  EXPECT_TRUE(RichText::ParseColor("#2B1B17", c));
  EXPECT_EQ(c, Color::Hex("#2B1B17"));
  EXPECT_TRUE(RichText::ParseColor("White", c));
  EXPECT_EQ(c, Color::White());
  // The right length is not enough: G is no hex digit.
  EXPECT_FALSE(RichText::ParseColor("#GGGGGG", c));
  EXPECT_FALSE(RichText::ParseColor("", c));
}

}  // namespace
