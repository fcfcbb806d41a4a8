// The window's place and size come back from the last run; a file that is missing, damaged or off any
// plausible desktop is taken as nothing remembered, never as a broken window.
#include "app/window_settings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own, named after the test and emptied before use, so a placement
// saved by one cannot be loaded by another.
class WindowSettingsTest : public ::testing::Test {
 protected:
  WindowSettingsTest() {
    dir = fs::temp_directory_path() /
          ("window_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~WindowSettingsTest() override { fs::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so the text is on disk before Load
  // reads it.
  void Write(const std::string& text) { std::ofstream(dir / app::WindowSettings::kFileName) << text; }
  fs::path dir;
};

TEST_F(WindowSettingsTest, APlacementComesBackAsSaved) {
  app::WindowSettings settings(dir);
  EXPECT_FALSE(settings.Load()) << "nothing saved yet";
  // A negative x is valid: a window may hang over the left edge.
  app::WindowPlacement p{-40, 25, 720, 1280};
  ASSERT_TRUE(settings.Save(p));
  // A fresh object on the same folder shows that the placement came from the file and not from
  // memory.
  EXPECT_EQ(app::WindowSettings(dir).Load(), p);
  EXPECT_FALSE(fs::exists(dir / "window.txt.tmp"));
  EXPECT_FALSE(settings.Save({0, 0, 50, 50})) << "a size the game would not open";
  EXPECT_EQ(settings.Load(), p) << "the saved one stays";
}

TEST_F(WindowSettingsTest, DamagedOrImplausibleFilesReadAsNothing) {
  app::WindowSettings settings(dir);
  // In order: empty, too few numbers, too many, no numbers, trailing letters, then width too
  // small, height too large, x too far out and a negative width.
  for (const char* text : {"", "10 20 540", "10 20 540 960 7", "a b c d", "10 20 540 960abc", "0 0 100 960",
                           "0 0 540 9000", "99999 0 540 960", "0 0 -540 960"}) {
    SCOPED_TRACE(text);
    Write(text);
    EXPECT_FALSE(settings.Load());
  }
  // A newline at the end does not count as extra content.
  Write("10 20 540 960\n");
  EXPECT_EQ(settings.Load(), (app::WindowPlacement{10, 20, 540, 960}));
}

TEST_F(WindowSettingsTest, AnUnwritableFolderFailsTheSave) {
  // Save reports the missing parent folders by returning false.
  app::WindowSettings settings(dir / "missing" / "deeper");
  EXPECT_FALSE(settings.Save({0, 0, 540, 960}));
}

}  // namespace
