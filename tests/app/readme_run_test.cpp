// The program itself, assembled as it ships, plays the run the README shows (docs/screens/level_run.script)
// headless on the test levels, checking its texts on the way and writing its pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/game_app.hpp"
#include "engine/resources/resources.hpp"

namespace {

namespace fs = std::filesystem;

TEST(ReadmeRun, TheAssembledGamePlaysTheScreenshotScript) {
  const fs::path source = IDIOM_SOURCE_DIR, built = fs::path(IDIOM_BINARY_DIR) / "resources";
  const fs::path work = fs::temp_directory_path() / ("readme_run_" + std::to_string(getpid()));
  fs::remove_all(work);
  fs::create_directories(work / "res/Data");
  // The shipped resources of this build, with the test dictionary and levels in place of the built ones.
  for (const auto& item : fs::directory_iterator(built)) {
    const std::string name = item.path().filename().string();
    if (name != "Data" && name != "idioms.json")
      fs::create_directory_symlink(item.path(), work / "res" / name);
  }
  if (fs::is_directory(built / "Data"))
    for (const auto& item : fs::directory_iterator(built / "Data"))
      if (item.path().filename() != "Level")
        fs::create_symlink(item.path(), work / "res/Data" / item.path().filename());
  fs::copy(source / "tests/fixtures/puzzle/Data/Level", work / "res/Data/Level", fs::copy_options::recursive);
  fs::copy_file(source / "tests/fixtures/puzzle/idioms.json", work / "res/idioms.json");
  fs::create_directories(work / "screens");

  const fs::path before = fs::current_path();
  fs::current_path(work);  // the script writes screens/*.png where it runs
  app::Options options;
  options.headless = true;
  options.dataDir = work / "save";
  options.resources = work / "res";
  options.script = (source / "docs/screens/level_run.script").string();
  const int status = app::Run(options);
  fs::current_path(before);

  EXPECT_EQ(status, 0) << "the script failed (its error is on stderr)";
  for (const char* shot : {"01_start", "03_main", "05_wrong_fill", "07_level_complete", "08_level2"})
    EXPECT_GT(fs::exists(work / "screens" / (std::string(shot) + ".png"))
                  ? fs::file_size(work / "screens" / (std::string(shot) + ".png"))
                  : 0u,
              10000u)
        << shot;
  engine::Resources::SetRoot(built);
  fs::remove_all(work);
}

}  // namespace
