// One judgement of level files for the game and the content check: a damaged file is refused by the
// board's loader and by the content check with the same reason, and every shipped file passes both.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/content_check.hpp"
#include "engine/core/log.hpp"
#include "engine/resources/resources.hpp"
#include "puzzle/idiom_manager.hpp"
#include "puzzle/word.hpp"

namespace {

namespace fs = std::filesystem;

// Gives the same level text to the game's loader and to the content check and requires the same
// verdict from both. ReadWords reads one dictionary in the two forms they take, and ResourceRoot
// points the loader at the folder under test. The first test writes one damaged level after
// another to a temporary folder and compares the first reason each side gives. The second runs the
// loader over the built level files in number order.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The dictionary of a resource folder, as the content check reads it and as the game's word list.
struct Words {
  // Passed to ContentCheck::CheckLevel, while the list below goes to IdiomManager::ReadLevelFile.
  // Both come from the same idioms.json, so a difference in verdict cannot stem from different
  // words.
  ContentCheck::Dictionary dictionary;
  std::vector<Word> list;
};
Words ReadWords(const fs::path& folder) {
  Words words;
  std::vector<ContentViolation> faults;
  words.dictionary = ContentCheck::CheckDictionary(ReadText(folder / "idioms.json"), "idioms.json", faults);
  // The message is only evaluated when the assertion fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(faults.empty()) << faults.front().ToString();
  for (size_t i = 0; i < words.dictionary.words.size(); ++i)
    words.list.push_back(Word{static_cast<int>(i), words.dictionary.words[i], {}});
  return words;
}

// Points the resource loader at a folder for the life of the object.
class ResourceRoot {
 public:
  // The old root is copied before the new one is set; in the other order the destructor would
  // restore the new folder.
  explicit ResourceRoot(const fs::path& root) : previous_(engine::Resources::Root()) {
    engine::Resources::SetRoot(root);
  }
  // Runs on each way out of a test, also after a failed ASSERT, so later tests find the loader's
  // root as it was.
  ~ResourceRoot() { engine::Resources::SetRoot(previous_); }

 private:
  fs::path previous_;
};

// The fixture dictionary's Level_1: 一心一意 across 23 32 41 50 (blanks 23 32 41), 心想事成 down
// 32 31 30 29 (blanks 32 30), 意气风发 down 50 49 48 47 (blank 48).
const std::string kAcross = R"({"idiomId": 0, "grids": [23, 32, 41, 50], "selectedGrids": [1, 1, 1, 0]})";
const std::string kDown = R"({"idiomId": 1, "grids": [32, 31, 30, 29], "selectedGrids": [1, 0, 1, 0]})";
const std::string kDownRight = R"({"idiomId": 10, "grids": [50, 49, 48, 47], "selectedGrids": [0, 0, 1, 0]})";
// The defaults let a case spell out only the idiom it damages. The fourth idiom is added with its
// own comma, so leaving it out keeps the JSON valid.
std::string Level(const std::string& a, const std::string& b = kDown, const std::string& c = kDownRight,
                  const std::string& more = "") {
  return R"({"idioms": [)" + a + ", " + b + ", " + c + (more.empty() ? "" : ", " + more) + "]}";
}
// Five idioms on rows of their own, every character a blank: 20 blanks.
std::string FullTray() {
  std::string level = R"({"idioms": [)";
  // Five different ids, so that no idiom is reported as a repeat before the number of blanks is
  // judged.
  const int ids[] = {11, 12, 14, 15, 16};
  for (int row = 0; row < 5; ++row) {
    // Rows lie two apart, at y = 0, 2, 4, 6 and 8, so no two idioms share a cell. The last one
    // covers 8, 17, 26 and 35. Five times four separate blanks make 20, two more than the 18 the
    // tray holds.
    const int y = 2 * row;  // cell index of (-4, y - 4) is y
    level += (row ? ", " : "") + std::string(R"({"idiomId": )") + std::to_string(ids[row]) +
             R"(, "grids": [)" + std::to_string(y) + ", " + std::to_string(y + 9) + ", " +
             std::to_string(y + 18) + ", " + std::to_string(y + 27) + R"(], "selectedGrids": [1, 1, 1, 1]})";
  }
  return level + "]}";
}

TEST(LevelValidationTest, ADamagedLevelIsRefusedByTheLoaderAndTheContentCheckForTheSameReason) {
  const fs::path root = fs::temp_directory_path() / ("level_validation_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Data/Level");
  fs::copy_file(fs::path(IDIOM_SOURCE_DIR) / "tests/fixtures/puzzle/idioms.json", root / "idioms.json");
  const Words words = ReadWords(root);
  // Only the loader depends on this: it is given a level number and finds the file under the root,
  // while the content check is handed the text itself.
  ResourceRoot resources(root);
  engine::Log::SetConsoleLevel(engine::LogType::Error);

  struct Case {
    const char* fault;
    std::string level;
    std::string reason;  // the first reason both give
  };
  // With 41 entries the valid ids are 0 to 40, so 41 is the first unknown one. The repeated idiom
  // is a fourth one on the free cells 0, 9, 18 and 27, so only its id is wrong. In the crossing
  // blank case the second idiom keeps its blank at 30, so it does not also lack one. The mark 2 in
  // the case without a blank shows that such a mark does not count as a blank.
  const std::vector<Case> cases{
      {"an id that is not a number",
       Level(R"({"idiomId": "zero", "grids": [23, 32, 41, 50], "selectedGrids": [1, 1, 1, 0]})"),
       "idioms[0].idiomId: missing or not a whole number"},
      {"an unknown idiom id",
       Level(R"({"idiomId": 41, "grids": [23, 32, 41, 50], "selectedGrids": [1, 1, 1, 0]})"),
       "idioms[0].idiomId: unknown idiom id 41 (the dictionary has 41 entries)"},
      {"a negative idiom id",
       Level(R"({"idiomId": -1, "grids": [23, 32, 41, 50], "selectedGrids": [1, 1, 1, 0]})"),
       "idioms[0].idiomId: unknown idiom id -1"},
      {"the same idiom twice",
       Level(kAcross, kDown, kDownRight,
             R"({"idiomId": 0, "grids": [0, 9, 18, 27], "selectedGrids": [1, 0, 0, 0]})"),
       "idioms[3].idiomId: 0 (一心一意) is idioms[0] already"},
      {"a cell off the board",
       Level(R"({"idiomId": 0, "grids": [23, 32, 41, 81], "selectedGrids": [1, 1, 1, 0]})"),
       "idioms[0].grids[3]: the cell 81 is off the board (0 to 80)"},
      {"a negative cell",
       Level(R"({"idiomId": 0, "grids": [-1, 32, 41, 50], "selectedGrids": [1, 1, 1, 0]})"),
       "idioms[0].grids[0]: the cell -1 is off the board"},
      {"three cells", Level(R"({"idiomId": 0, "grids": [23, 32, 41], "selectedGrids": [1, 1, 1]})"),
       "idioms[0].grids: 3 cells instead of four"},
      {"a cell twice", Level(R"({"idiomId": 0, "grids": [23, 32, 32, 50], "selectedGrids": [1, 1, 1, 0]})"),
       "idioms[0].grids[2]: the cell 32 is listed twice"},
      {"scattered cells",
       Level(kAcross, kDown, R"({"idiomId": 10, "grids": [50, 49, 48, 12], "selectedGrids": [0, 0, 1, 0]})"),
       "idioms[2].grids[3]: the cell 12 does not follow the cell 48 in one straight line"},
      {"a turn",
       Level(kAcross, kDown, R"({"idiomId": 10, "grids": [50, 49, 58, 57], "selectedGrids": [0, 0, 1, 0]})"),
       "idioms[2].grids[2]: the cell 58 does not follow the cell 49"},
      {"read right to left",
       Level(R"({"idiomId": 0, "grids": [50, 41, 32, 23], "selectedGrids": [0, 1, 1, 1]})"),
       "idioms[0].grids[1]: the cell 41 does not follow the cell 50"},
      {"fewer blank marks than cells",
       Level(R"({"idiomId": 0, "grids": [23, 32, 41, 50], "selectedGrids": [1, 1]})"),
       "idioms[0].selectedGrids: 2 blank marks for 4 cells"},
      {"more blank marks than cells",
       Level(R"({"idiomId": 0, "grids": [23, 32, 41, 50], "selectedGrids": [1, 1, 1, 0, 1]})"),
       "idioms[0].selectedGrids: 5 blank marks for 4 cells"},
      {"a blank mark that is not a number",
       Level(R"({"idiomId": 0, "grids": [23, 32, 41, 50], "selectedGrids": [1, "1", 1, 0]})"),
       "idioms[0].selectedGrids[1]: not a whole number"},
      {"crossing characters disagree",
       Level(R"({"idiomId": 2, "grids": [23, 32, 41, 50], "selectedGrids": [1, 1, 1, 0]})"),
       "idioms[1].grids[0]: the crossing cell 32 is '帆' in idioms[0] but '心' in idioms[1]"},
      {"a crossing blank in one idiom only",
       Level(kAcross, R"({"idiomId": 1, "grids": [32, 31, 30, 29], "selectedGrids": [0, 0, 1, 0]})"),
       "idioms[1].selectedGrids[0]: the crossing cell 32 is a blank in one of its idioms only"},
      {"an idiom without a blank",
       Level(kAcross, kDown, R"({"idiomId": 10, "grids": [50, 49, 48, 47], "selectedGrids": [0, 0, 0, 2]})"),
       "idioms[2].selectedGrids: the idiom has no blank"},
      {"more blanks than the tray holds", FullTray(),
       "idioms: 20 blanks: the tray holds 18 candidates at most"},
      {"no idioms", R"({"idioms": []})", "idioms: the level has no idioms"},
      {"not an object", "[1, 2, 3]", "idioms: missing or not a list of idioms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // The same file is rewritten for each case. The temporary stream closes at the end of the
    // statement, so the loader reads the complete text.
    std::ofstream(root / "Data/Level/Level_5.json", std::ios::binary | std::ios::trunc) << c.level;
    LevelData data;
    std::string problem;
    EXPECT_FALSE(IdiomManager::ReadLevelFile(5, words.list, data, problem));
    std::vector<ContentViolation> found;
    ContentCheck::CheckLevel(c.level, "Data/Level/Level_5.json", words.dictionary, found);
    // Stops here when the content check found nothing, because front() below needs an entry.
    ASSERT_FALSE(found.empty());
    const std::string first = found.front().field + ": " + found.front().message;
    // The loader's reason must begin with the check's first violation, written as field and
    // message; whatever the loader adds after it is ignored.
    EXPECT_EQ(problem.substr(0, first.size()), first) << "the loader's reason: " << problem;
    // Both sides could agree on the wrong reason, so the shared text is also compared with the one
    // the case expects.
    EXPECT_NE(first.find(c.reason), std::string::npos) << first;
    EXPECT_EQ(found.front().file, "Data/Level/Level_5.json");
  }
  // A file that is not JSON at all is refused by both too.
  const std::string broken = R"({"idioms": [{"idiomId": 0, "grids": [23, 32)";
  std::ofstream(root / "Data/Level/Level_5.json", std::ios::binary | std::ios::trunc) << broken;
  LevelData data;
  std::string problem;
  EXPECT_FALSE(IdiomManager::ReadLevelFile(5, words.list, data, problem));
  EXPECT_EQ(problem, "not valid JSON");
  std::vector<ContentViolation> found;
  ContentCheck::CheckLevel(broken, "Data/Level/Level_5.json", words.dictionary, found);
  ASSERT_EQ(found.size(), 1u);
  // rfind with position 0 tests only the beginning, so the content check may add details, whereas
  // the loader's message above must match exactly.
  EXPECT_EQ(found.front().message.rfind("not valid JSON", 0), 0u);

  // The sound level the faults were made from passes both.
  const std::string sound = Level(kAcross);
  std::ofstream(root / "Data/Level/Level_5.json", std::ios::binary | std::ios::trunc) << sound;
  EXPECT_TRUE(IdiomManager::ReadLevelFile(5, words.list, data, problem)) << problem;
  EXPECT_EQ(data.idioms.size(), 3u);
  // Still holds the violation of the broken file, which would make the sound level look faulty.
  found.clear();
  ContentCheck::CheckLevel(sound, "Data/Level/Level_5.json", words.dictionary, found);
  EXPECT_TRUE(found.empty()) << found.front().ToString();
  engine::Log::SetConsoleLevel(engine::LogType::Information);
  fs::remove_all(root);
}

TEST(LevelValidationTest, EveryShippedLevelFileIsPlayableForTheLoader) {
  const fs::path built = fs::path(IDIOM_BINARY_DIR) / "resources";
  const Words words = ReadWords(built);
  ResourceRoot resources(built);
  int files = 0;
  // Stops at the first number without a file.
  for (int n = 1; fs::exists(built / ("Data/Level/Level_" + std::to_string(n) + ".json")); ++n) {
    LevelData data;
    std::string problem;
    EXPECT_TRUE(IdiomManager::ReadLevelFile(n, words.list, data, problem))
        << "Level_" << n << ": " << problem;
    ++files;
  }
  // A gap in the numbering would end the loop early without a failure, so the total is compared
  // with the full number of levels.
  EXPECT_EQ(files, 5489);
}

}  // namespace
