/*
 * Exercises the text layout without any renderer: mark-up is parsed into runs, laid out in a
 * rectangle with the current settings, and the resulting lines, glyph positions and sizes are
 * compared. The fixture fixes the serif face at size 40, where an ideograph advances exactly 40
 * units, so many expected widths are simple multiples. Latin widths and line heights depend on the
 * font and are measured at run time instead. Tests change the shared settings as they go, so the
 * order of the checks inside a test matters.
 */
#include "engine/render/text_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/render/font_library.hpp"

using namespace engine;

namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The console level is global to the process, which is why TearDown sets it back for the tests
    // that follow.
    Log::SetConsoleLevel(LogType::Error);
    serif = FontLibrary::Instance().Resolve("serif");
    // A negative face means that no font was found. A fatal failure in SetUp makes GoogleTest skip
    // the test body, so no test runs on an invalid face.
    ASSERT_GE(serif, 0);
    settings.face = serif;
    settings.fontSize = 40;
  }
  void TearDown() override { Log::SetConsoleLevel(LogType::Information); }
  // The height of 1000 is ample for these samples, so the width alone decides the result.
  std::vector<std::string> Lines(std::string_view text, float width) {
    return TextLayout::Build(RichText::Parse(text), settings, {0, 0, width, 1000}).LineTexts();
  }
  // Gives the width of the text on a single line, so that Latin cases can derive their limits from
  // the font in use.
  float Advance(std::string_view text) {
    TextSettings s = settings;
    return TextLayout::PreferredWidth(RichText::Parse(text), s);
  }
  int serif = -1;
  TextSettings settings;
};

using LineList = std::vector<std::string>;

TEST_F(TextLayoutTest, WrapsChineseBetweenAnyTwoCharactersButKeepsPunctuationAttached) {
  struct Case {
    const char* text;
    float width;
    LineList lines;
  };
  // At 40 units each, 130 holds three ideographs (120) and 160 holds exactly four, so a line that
  // just fills the width still counts as fitting. In the comma case 80 would hold the first two
  // characters, but the comma would then open the next line, so the first line ends after one.
  const Case cases[] = {
      {"画龙点睛一鸣惊人", 130, {"画龙点", "睛一鸣", "惊人"}},
      {"画龙点睛一鸣惊人", 160, {"画龙点睛", "一鸣惊人"}},
      {"画龙点睛", 1000, {"画龙点睛"}},
      // A comma never starts a line: the character before it moves down with it.
      {"一二，三四", 80, {"一", "二，", "三四"}},
      // An opening quote never ends a line.
      {"一二「三」", 120, {"一二", "「三」"}},
      {"第一行\n第二行", 1000, {"第一行", "第二行"}},
      {"上\n\n下", 1000, {"上", "", "下"}},
      // A line narrower than one character still takes one per line.
      {"画龙", 10, {"画", "龙"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text << " at width " << c.width;
  }
}

TEST_F(TextLayoutTest, WrapsLatinAtSpacesAndCutsOverlongWords) {
  float w = std::max(Advance("the quick"), Advance("brown fox"));
  // Guards the premise of the next check: if three words fitted in this width, the expected break
  // would be wrong.
  ASSERT_LT(w, Advance("the quick brown"));
  // The extra unit keeps rounding from deciding the break. The space at which a line is broken
  // belongs to neither line's text.
  EXPECT_EQ(Lines("the quick brown fox", w + 1), (LineList{"the quick", "brown fox"}));
  EXPECT_EQ(Lines("the quick brown fox", std::max(Advance("quick"), Advance("brown")) + 1),
            (LineList{"the", "quick", "brown", "fox"}));
  // Mixed text breaks beside the ideographs and at the spaces.
  float idiom = std::max(Advance("成语"), Advance("Idiom"));
  EXPECT_EQ(Lines("成语Idiom登科", idiom + 1), (LineList{"成语", "Idiom", "登科"}));
  // A word wider than the line is cut between its letters.
  LineList cut = Lines("incomprehensibilities", Advance("incompre") + 1);
  // How many pieces follow the first depends on the font, so just the first cut is fixed; joining
  // the pieces then shows that no letter was lost or doubled.
  ASSERT_GE(cut.size(), 2u);
  EXPECT_EQ(cut[0], "incompre");
  std::string joined;
  for (auto& l : cut) joined += l;
  EXPECT_EQ(joined, "incomprehensibilities");
  // No wrapping: one line however narrow.
  settings.wrap = false;
  EXPECT_EQ(Lines("the quick brown fox", 10), (LineList{"the quick brown fox"}));
}

TEST_F(TextLayoutTest, AlignsLinesInsideTheRectangle) {
  FontMetrics m = FontLibrary::Instance().Metrics(serif, 40);
  const Rect rect{0, 0, 200, 300};
  struct Case {
    TextAnchor anchor;
    float x, baseline;
  };
  // These are the y positions of the top of a one-line block, with y growing upwards: at the
  // rectangle's top, centred about 150, or resting on the bottom edge. Subtracting the ascent
  // gives the baseline.
  const float top = 300, middle = 150 + m.height / 2.f, bottom = static_cast<float>(m.height);
  // Two ideographs take 80 of the 200 units; the 120 left over put the first glyph at 0, 60 or
  // 120.
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, top - m.ascent},       {TextAnchor::UpperCenter, 60, top - m.ascent},
      {TextAnchor::UpperRight, 120, top - m.ascent},    {TextAnchor::MiddleCenter, 60, middle - m.ascent},
      {TextAnchor::LowerRight, 120, bottom - m.ascent}, {TextAnchor::LowerLeft, 0, bottom - m.ascent},
  };
  for (const Case& c : cases) {
    settings.alignment = c.anchor;
    TextLayout l = TextLayout::Build(RichText::Parse("画龙"), settings, rect);
    ASSERT_EQ(l.glyphs().size(), 2u);
    EXPECT_FLOAT_EQ(l.glyphs()[0].x, c.x) << static_cast<int>(c.anchor);
    // An odd line height puts the centred block on a half unit, so the tolerance accepts a
    // baseline rounded to a whole one.
    EXPECT_NEAR(l.glyphs()[0].baseline, c.baseline, 0.5f) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(l.glyphs()[1].x, c.x + 40);
  }
}

TEST_F(TextLayoutTest, LineHeightsSpacingSizesAndTruncation) {
  FontMetrics m40 = FontLibrary::Instance().Metrics(serif, 40);
  FontMetrics m80 = FontLibrary::Instance().Metrics(serif, 80);
  TextLayout two = TextLayout::Build(RichText::Parse("上\n下"), settings, {0, 0, 500, 500});
  EXPECT_FLOAT_EQ(two.height(), 2.f * m40.height);
  settings.lineSpacing = 1.5f;
  TextLayout spaced = TextLayout::Build(RichText::Parse("上\n下"), settings, {0, 0, 500, 500});
  // Spacing stretches the step between lines, not the block as a whole: one plain line height plus
  // one step of 1.5 makes 2.5.
  EXPECT_FLOAT_EQ(spaced.height(), 2.5f * m40.height);
  // The first line has the larger baseline because y grows upwards.
  EXPECT_NEAR(spaced.glyphs()[0].baseline - spaced.glyphs()[1].baseline, 1.5f * m40.height, 1);
  // Back to normal, since the height checks below count in plain line heights.
  settings.lineSpacing = 1;
  // A larger run raises its line; both glyphs share the baseline.
  TextLayout mixed = TextLayout::Build(RichText::Parse("<size=80>大</size>小"), settings, {0, 0, 500, 500});
  ASSERT_EQ(mixed.glyphs().size(), 2u);
  EXPECT_EQ(mixed.glyphs()[0].size, 80);
  EXPECT_EQ(mixed.glyphs()[1].size, 40);
  EXPECT_EQ(mixed.glyphs()[0].baseline, mixed.glyphs()[1].baseline);
  EXPECT_FLOAT_EQ(mixed.height(), static_cast<float>(m80.height));
  // The second glyph starts after the larger one's advance of 80.
  EXPECT_FLOAT_EQ(mixed.glyphs()[1].x, 80);
  // Truncation keeps the lines that fit (and always the first).
  settings.truncate = true;
  float h = static_cast<float>(m40.height);
  // Room for two lines and one unit more, so the third is dropped. The height of 5 below is less
  // than a single line, yet one line remains.
  EXPECT_EQ(TextLayout::Build(RichText::Parse("一\n二\n三"), settings, {0, 0, 500, 2 * h + 1}).LineTexts(),
            (LineList{"一", "二"}));
  EXPECT_EQ(TextLayout::Build(RichText::Parse("一\n二"), settings, {0, 0, 500, 5}).LineTexts(),
            (LineList{"一"}));
}

TEST_F(TextLayoutTest, BestFitAndPreferredSizes) {
  auto runs = RichText::Parse("画龙点睛");
  EXPECT_FLOAT_EQ(TextLayout::PreferredWidth(runs, settings), 160);
  FontMetrics m40 = FontLibrary::Instance().Metrics(serif, 40);
  // A width of 90 holds two ideographs (80) but not three (120), so the four make two lines.
  EXPECT_FLOAT_EQ(TextLayout::PreferredHeight(runs, settings, 90), 2.f * m40.height);
  settings.bestFit = true;
  settings.minSize = 10;
  settings.maxSize = 100;
  // With wrapping on, the text could break into two lines and settle on a larger size; on one line
  // the width is the limit.
  settings.wrap = false;
  TextLayout fit = TextLayout::Build(runs, settings, {0, 0, 100, 500});
  // Four glyphs at 25 fill the 100 units exactly, while 26 would need 104.
  EXPECT_EQ(fit.fontSize(), 25);
  EXPECT_LE(fit.width(), 100);
  // Nothing fits: the smallest size.
  TextLayout tiny = TextLayout::Build(runs, settings, {0, 0, 5, 5});
  EXPECT_EQ(tiny.fontSize(), 10);
  // Mark-up sizes scale with the fitted size.
  TextLayout sized = TextLayout::Build(RichText::Parse("<size=80>大</size>小"), settings, {0, 0, 60, 500});
  ASSERT_EQ(sized.glyphs().size(), 2u);
  // The tagged glyph is twice the base size of 40 and keeps that ratio. At a fitted size of 20 the
  // two take 40 + 20 = 60, the whole width; at 21 they would need 63.
  EXPECT_EQ(sized.fontSize(), 20);
  EXPECT_EQ(sized.glyphs()[0].size, 40);
}

TEST_F(TextLayoutTest, BadUtf8AndNoFontDoNotCrash) {
  // The bytes ff and fe cannot occur in valid UTF-8. The check asks for at least the three good
  // characters, leaving open how many glyphs stand in for the bad bytes.
  TextLayout l = TextLayout::Build(RichText::Parse("ok\xff\xfe!"), settings, {0, 0, 500, 100});
  EXPECT_GE(l.glyphs().size(), 3u);
  // The same negative value that the fixture treats as an unresolved font.
  settings.face = -1;
  TextLayout none = TextLayout::Build(RichText::Parse("画龙"), settings, {0, 0, 500, 100});
  EXPECT_EQ(none.width(), 0);
}

}  // namespace
