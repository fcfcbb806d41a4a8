/*
 * Looks up and loads files beneath the resource root, as text or as bytes, and checks that paths
 * leading out of the root are refused. The fixture fills a temporary folder that serves as the
 * root for one test. Results are judged by the returned value together with the log history,
 * because a failed load must also leave a warning.
 */
#include "engine/resources/resources.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/resources/temp_root.hpp"

using engine::LogType;
using engine::Resources;

namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  // The root member is constructed before this runs, so its folder is already the resource root
  // when the files are written.
  void SetUp() override {
    engine::Log::SetConsoleLevel(LogType::Error);
    engine::Log::ClearHistory();
    // Two files share the stem "button", so the order of extensions decides between them; "only"
    // has a single candidate.
    root.Write("Sprites/ui/button.svg", "<svg/>");
    root.Write("Sprites/ui/button.png", "PNG");
    root.Write("Sprites/ui/only.png", "PNG");
    // The first three bytes are the UTF-8 byte order mark, which LoadText has to strip.
    root.Write("idioms.json", "\xEF\xBB\xBF[\"一帆风顺\"]");
    root.Write("Data/Level/Level_1.txt", "level one");
    // The length is passed because the text contains a zero byte; without it the string would end
    // after "a".
    root.Write("raw.bin", std::string("a\0b\xff", 4));
    std::filesystem::create_directories(root.dir() / "UI");  // a folder is never a resource
  }
  void TearDown() override { engine::Log::SetConsoleLevel(LogType::Information); }
  // Destroyed after TearDown, which puts the former root back.
  test::TempRoot root;
};

TEST_F(ResourcesTest, ResolvesThePathAsItIsThenTheExtensionsInOrder) {
  auto svg = Resources::Resolve("Sprites/ui/button", {".svg", ".png"});
  ASSERT_TRUE(svg);
  EXPECT_EQ(svg->filename(), "button.svg");
  EXPECT_EQ(Resources::Resolve("Sprites/ui/button", {".png", ".svg"})->filename(), "button.png");
  EXPECT_EQ(Resources::Resolve("Sprites/ui/only", {".svg", ".png"})->filename(), "only.png");
  // The path already names a file, so the extension list plays no part.
  EXPECT_EQ(Resources::Resolve("Sprites/ui/only.png", {".svg"})->filename(), "only.png");
  // UI exists, but as a folder, and there is no UI.json to fall back on.
  EXPECT_FALSE(Resources::Resolve("UI", {".json"}));
}

TEST_F(ResourcesTest, LoadsTextWithoutByteOrderMarkAndBytesAsTheyAre) {
  EXPECT_EQ(Resources::LoadText("idioms"), "[\"一帆风顺\"]");
  EXPECT_EQ(Resources::LoadText("Data/Level/Level_1"), "level one");
  auto bytes = Resources::LoadBytes("raw", {".bin"});
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, (std::vector<uint8_t>{'a', 0, 'b', 0xff}));
  EXPECT_TRUE(Resources::Exists("Sprites/ui/only"));
  EXPECT_TRUE(Resources::Exists("idioms"));
  // A miss here must not log anything, unlike the failed loads in the next test.
  EXPECT_FALSE(Resources::Exists("Sprites/ui/none"));
  EXPECT_TRUE(engine::Log::History().empty());  // Exists asks quietly
}

TEST_F(ResourcesTest, MissingResourceGivesNothingAndOneWarningNamingIt) {
  EXPECT_FALSE(Resources::LoadText("Data/Level/Level_99"));
  EXPECT_FALSE(Resources::LoadBytes("Sprites/none", {".png"}));
  EXPECT_FALSE(Resources::Resolve("Sounds/none", {".wav"}));
  EXPECT_EQ(test::CountLogs(LogType::Warning, "Data/Level/Level_99"), 1);
  EXPECT_EQ(test::CountLogs(LogType::Warning, "Sprites/none"), 1);
  EXPECT_EQ(test::CountLogs(LogType::Warning, "Sounds/none"), 1);
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheRoot) {
  // A file next to the root that an escaping path would reach.
  std::ofstream(root.dir().parent_path() / (root.dir().filename().string() + "-secret.txt")) << "secret";
  std::string sibling = "../" + root.dir().filename().string() + "-secret.txt";
  // Climbing at the start, climbing midway, an absolute path, backslashes, a leading "./" and an
  // empty path. "./idioms" is refused although idioms.json lies inside the root.
  for (std::string path : {sibling, std::string("Sprites/../../x"), std::string("/etc/passwd"),
                           std::string("Sprites\\..\\..\\x"), std::string("./idioms"), std::string("")}) {
    SCOPED_TRACE(path);
    engine::Log::ClearHistory();
    EXPECT_FALSE(Resources::LoadText(path));
    EXPECT_FALSE(Resources::Exists(path));
    // One warning for LoadText and Exists together, not one from each.
    EXPECT_EQ(test::CountLogs(LogType::Warning, "refused the path '" + path + "'"), 1);
  }
  // The file lies beside the temporary folder, where the cleanup of TempRoot does not reach.
  std::filesystem::remove(root.dir().parent_path() / (root.dir().filename().string() + "-secret.txt"));
}

}  // namespace
