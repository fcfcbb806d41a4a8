/*
 * Checks how FontLibrary turns names such as "serif" into face numbers, and what it reports for
 * those faces, using the Noto CJK collections installed on the machine. Resolve comes first in the
 * tests that measure or inspect a face, because the other calls take the number it returns. The
 * library is a shared instance and several tests count log lines, so the fixture resets both the
 * library and the log history before each test.
 */
#include "engine/render/font_library.hpp"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.hpp"

using namespace engine;

namespace {

class FontLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleLevel(LogType::Error);
    // CountLogs reads the history, so the limit has to exceed what one test logs. Warnings still
    // land there although the console shows errors only.
    Log::SetHistoryLimit(500);
    Log::ClearHistory();
    FontLibrary::Reset();
  }
  void TearDown() override {
    FontLibrary::Reset();
    Log::SetConsoleLevel(LogType::Information);
  }
  // Counts entries of exactly this type that contain `needle`; several matches inside one entry
  // count once.
  static int CountLogs(LogType type, const std::string& needle) {
    int n = 0;
    for (auto& m : Log::History())
      if (m.type == type && m.text.find(needle) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(FontLibraryTest, FindsTheSimplifiedChineseFacesOfNotoCjk) {
  auto& fonts = FontLibrary::Instance();
  struct Case {
    const char* name;
    const char* family;
    const char* file;
  };
  const Case cases[] = {{"serif", "Noto Serif CJK SC", "NotoSerifCJK-Regular.ttc"},
                        {"sans", "Noto Sans CJK SC", "NotoSansCJK-Regular.ttc"},
                        {"serif-bold", "Noto Serif CJK SC", "NotoSerifCJK-Bold.ttc"},
                        {"sans-bold", "Noto Sans CJK SC", "NotoSansCJK-Bold.ttc"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int face = fonts.Resolve(c.name);
    // A negative number is no face, and the lookups below need a real one.
    ASSERT_GE(face, 0);
    EXPECT_EQ(fonts.FamilyOf(face), c.family);
    auto loc = fonts.LocationOf(face);
    ASSERT_TRUE(loc);
    EXPECT_EQ(loc->file.filename(), c.file);
    // The face index really is the SC face of the collection (JP comes first in these files).
    TTF_Font* f = TTF_OpenFontIndex(loc->file.string().c_str(), 20, loc->faceIndex);
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(TTF_FontFaceFamilyName(f), c.family);
    TTF_CloseFont(f);
    EXPECT_TRUE(fonts.HasGlyph(face, U'龙'));
  }
  EXPECT_NE(fonts.Resolve("serif"), fonts.Resolve("sans"));
  // Silence shows that all four names found their own face, not a fallback.
  EXPECT_EQ(CountLogs(LogType::Warning, "fonts:"), 0);
}

TEST_F(FontLibraryTest, SearchesACollectionByFamily) {
  const std::filesystem::path file = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  auto sc = FontLibrary::FindFaceInFile(file, "Noto Sans CJK SC");
  ASSERT_TRUE(sc);
  // The SC face is not the first in the file, so a search that ignored the family and took face 0
  // would fail here.
  EXPECT_GT(sc->faceIndex, 0);
  auto tc = FontLibrary::FindFaceInFile(file, "Noto Sans CJK TC");
  ASSERT_TRUE(tc);
  EXPECT_NE(tc->faceIndex, sc->faceIndex);
  EXPECT_FALSE(FontLibrary::FindFaceInFile(file, "No Such Family"));
  EXPECT_FALSE(FontLibrary::FindFaceInFile("/nonexistent/font.ttc", "Noto Sans CJK SC"));
  // With no candidate files given, discovery must still arrive at the same face as the direct
  // search.
  auto found = FontLibrary::Discover("Noto Sans CJK SC", "Regular", {});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->faceIndex, sc->faceIndex);
  // The candidate file exists but lacks the family; a near match must not be returned.
  EXPECT_FALSE(FontLibrary::Discover("No Such Family", "Regular", {file}));
}

TEST_F(FontLibraryTest, UnknownNamesFallBackToSansWithOneLogLine) {
  auto& fonts = FontLibrary::Instance();
  int sans = fonts.Resolve("sans");
  EXPECT_EQ(fonts.Resolve("brush"), sans);
  // The repeated call must give the same face without logging again, which the count of 1 below
  // confirms.
  EXPECT_EQ(fonts.Resolve("brush"), sans);
  EXPECT_EQ(CountLogs(LogType::Warning, "no font named 'brush'"), 1);
  // A bold name without its own face falls back to its regular face.
  ASSERT_TRUE(fonts.Register("title", "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", 2));
  EXPECT_EQ(fonts.Resolve("title-bold"), fonts.Resolve("title"));
  EXPECT_EQ(fonts.FamilyOf(fonts.Resolve("title")), "Noto Serif CJK SC");
  // Registering a name changes what it draws with.
  int before = FontLibrary::generation();
  // "brush" has already resolved to sans above, so registering it must also replace that earlier
  // answer.
  ASSERT_TRUE(fonts.Register("brush", "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", 2));
  EXPECT_GT(FontLibrary::generation(), before);
  EXPECT_EQ(fonts.Resolve("brush"), fonts.Resolve("title"));
  // A file that is not a font is refused and logged.
  EXPECT_FALSE(fonts.Register("broken", "/etc/hostname"));
  EXPECT_EQ(CountLogs(LogType::Error, "/etc/hostname"), 1);
  // A refused registration leaves the name unknown, so it falls back like any other.
  EXPECT_EQ(fonts.Resolve("broken"), sans);
}

TEST_F(FontLibraryTest, MetricsAndAdvancesPerSize) {
  auto& fonts = FontLibrary::Instance();
  int serif = fonts.Resolve("serif");
  FontMetrics m40 = fonts.Metrics(serif, 40), m80 = fonts.Metrics(serif, 80);
  EXPECT_GT(m40.ascent, 30);
  EXPECT_GT(m40.descent, 0);
  EXPECT_EQ(m40.height, m40.ascent + m40.descent);
  // Metrics are rounded to whole pixels at each size, so twice the size gives twice the height
  // only to within a couple of pixels.
  EXPECT_NEAR(m80.height, 2 * m40.height, 2);
  // Ideographs are one em wide.
  EXPECT_FLOAT_EQ(fonts.Advance(serif, 40, U'画'), 40);
  EXPECT_FLOAT_EQ(fonts.Advance(serif, 80, U'画'), 80);
  // Less than half an em, which shows that Latin letters keep their own widths.
  EXPECT_LT(fonts.Advance(serif, 40, U'i'), 20);
  GlyphBitmap space = fonts.Rasterize(serif, 40, U' ');
  // A space has no pixels to draw, so there is no surface, but its advance still moves the pen.
  EXPECT_EQ(space.surface, nullptr);
  EXPECT_GT(space.advance, 0);
}

}  // namespace
