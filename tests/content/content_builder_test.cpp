// The built content: the same seed gives the same files, difficulty rises over the levels played in
// order, and the exam questions are spread evenly with believable wrong choices.
#include "content/content_builder.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "content/exam_builder.hpp"
#include "engine/core/log.hpp"
#include "puzzle/idiom_text.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Builds small content sets into temporary folders and checks them, along with the resources
// already present under the binary directory. The fixture's Build runs ContentBuilder and
// remembers the output folder, which TearDown deletes. The first test compares these folders byte
// by byte with one another and with kBuilt. The other two only parse kBuilt, so the resources must
// have been built before the tests run.
const fs::path kBuilt = fs::path(IDIOM_BINARY_DIR) / "resources";

// A file that cannot be opened gives an empty string, so one missing from a folder under
// comparison differs from any non-empty file. ReadJson throws on it, because empty text is not
// JSON.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

json ReadJson(const fs::path& file) {
  return json::parse(Read(file));
}

class ContentBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetConsoleLevel(engine::LogType::Error); }
  void TearDown() override {
    engine::Log::SetConsoleLevel(engine::LogType::Information);
    for (const fs::path& dir : made_) fs::remove_all(dir);
  }
  // The folder name joins the process id with the number of builds so far, so parallel test
  // processes and several builds in one test get separate folders. The folder is recorded before
  // the build runs, so TearDown removes it even when the build fails. A failure is only an EXPECT,
  // so the caller still gets the path.
  fs::path Build(uint32_t seed, int levels) {
    fs::path out = fs::temp_directory_path() /
                   ("content_build_" + std::to_string(getpid()) + "_" + std::to_string(made_.size()));
    fs::remove_all(out);
    made_.push_back(out);
    ContentBuilder::Options options;
    options.contentDir = fs::path(IDIOM_SOURCE_DIR) / "content";
    options.outDir = out;
    options.seed = seed;
    options.levels = levels;
    std::string error;
    std::vector<ContentViolation> found;
    EXPECT_TRUE(ContentBuilder::Build(options, error, &found))
        << error << (found.empty() ? "" : found[0].ToString());
    return out;
  }
  std::vector<fs::path> made_;
};

TEST_F(ContentBuilderTest, TheSameSeedGivesTheSameFilesAndAnotherSeedOtherLevels) {
  fs::path a = Build(ContentBuilder::kDefaultSeed, 40), b = Build(ContentBuilder::kDefaultSeed, 40);
  fs::path other = Build(ContentBuilder::kDefaultSeed + 1, 40);
  int files = 0, differ = 0;
  for (const auto& entry : fs::recursive_directory_iterator(a)) {
    if (!entry.is_regular_file()) continue;
    fs::path relative = fs::relative(entry.path(), a);
    ++files;
    EXPECT_EQ(Read(entry.path()), Read(b / relative)) << relative;
    // The build's own copy was made by another process with every level: a level depends only on the
    // seed and its number.
    EXPECT_EQ(Read(entry.path()), Read(kBuilt / relative)) << relative;
    if (relative.string().find("Level_") != std::string::npos)
      differ += Read(entry.path()) != Read(other / relative);
  }
  EXPECT_EQ(files, 40 + 6);
  // A level may come out the same under both seeds, so more than 30 of the 40 must differ rather
  // than all of them.
  EXPECT_GT(differ, 30);
}

TEST_F(ContentBuilderTest, DifficultyRisesToLevel190AndStaysInRangeAfter) {
  struct Shape {
    int idioms = 0, cells = 0, blanks = 0;
  };
  auto shape = [](int n) {
    json level = ReadJson(kBuilt / "Data/Level" / ("Level_" + std::to_string(n) + ".json"));
    // Sets count a shared cell once: two idioms of four cells that cross give 7 cells, not 8, and
    // a crossing blank marked in both idioms is one blank.
    std::set<int> cells, blanks;
    for (const json& idiom : level["idioms"])
      for (size_t j = 0; j < 4; ++j) {
        cells.insert(idiom["grids"][j].get<int>());
        if (idiom["selectedGrids"][j] == 1) blanks.insert(idiom["grids"][j].get<int>());
      }
    return Shape{static_cast<int>(level["idioms"].size()), static_cast<int>(cells.size()),
                 static_cast<int>(blanks.size())};
  };
  Shape first = shape(1);
  EXPECT_EQ(first.idioms, 2);
  EXPECT_GE(first.blanks, 1);
  EXPECT_LE(first.blanks, 2);
  auto mean = [&](int from, int to, auto value) {
    double sum = 0;
    for (int n = from; n <= to; ++n) sum += value(shape(n));
    return sum / (to - from + 1);
  };
  auto idioms = [](Shape s) { return double(s.idioms); };
  auto share = [](Shape s) { return double(s.blanks) / s.cells; };
  double previousIdioms = 0, previousShare = 0;
  // The windows are 30 levels long with both ends included: 1 to 30, 40 to 69, and so on up to 160
  // to 189, just below level 190. Comparing means lets single levels go up and down within the
  // trend.
  for (int from : {1, 40, 80, 120, 160}) {
    double i = mean(from, from + 29, idioms), s = mean(from, from + 29, share);
    EXPECT_GT(i, previousIdioms) << from;
    EXPECT_GT(s, previousShare) << from;
    previousIdioms = i;
    previousShare = s;
  }
  EXPECT_LT(mean(1, 20, idioms), 3.0);
  EXPECT_LT(mean(1, 20, share), 0.25);
  std::map<int, int> counts;
  for (int n = 190; n <= ContentBuilder::kDefaultLevels; n += 7) {
    Shape s = shape(n);
    ++counts[s.idioms];
    EXPECT_GE(s.idioms, 6) << n;
    EXPECT_LE(s.idioms, 8) << n;
  }
  EXPECT_EQ(counts.size(), 3u);  // 6, 7 and 8 all occur
  double late = mean(190, 400, share);
  EXPECT_GT(late, 0.42);
  EXPECT_LT(late, 0.55);
}

TEST_F(ContentBuilderTest, ExamQuestionsSpreadEvenlyWithABelievableWrongChoiceThatFormsNoIdiom) {
  json dictionary = ReadJson(kBuilt / "idioms.json")["idioms"];
  json exams = ReadJson(kBuilt / "examsNew.json")["exams"];
  // Question i is matched with dictionary entry i below, so the sizes must agree before the loop
  // indexes both.
  ASSERT_EQ(exams.size(), dictionary.size());
  std::set<std::string> words;
  // Every character's readings in the dictionary, without tones.
  std::map<std::string, std::set<std::string>> readings;
  for (const json& e : dictionary) {
    words.insert(e["word"].get<std::string>());
    std::vector<std::string> chars = IdiomText::SplitChars(e["word"].get<std::string>());
    std::istringstream pron(e["pron"].get<std::string>());
    std::string syllable;
    for (size_t k = 0; pron >> syllable && k < chars.size(); ++k)
      readings[chars[k]].insert(ExamBuilder::Toneless(syllable));
  }
  std::map<int, int> positions, buttons;
  int sameSound = 0;
  for (size_t i = 0; i < exams.size(); ++i) {
    const json& q = exams[i];
    ASSERT_EQ(q["id"], static_cast<int>(i));
    const int answer = q["answer"], right = q["iright"];
    ++positions[answer];
    ++buttons[right];
    std::vector<std::string> chars = IdiomText::SplitChars(dictionary[i]["word"].get<std::string>());
    // Both answer and iright count from 1. With right = 1 the right choice is iword[0] and the
    // wrong one iword[1]; with right = 2 the indexes are 1 and 0.
    std::string correct = q["iword"][right - 1], wrong = q["iword"][2 - right];
    ASSERT_EQ(correct, chars[static_cast<size_t>(answer - 1)]) << i;
    ASSERT_NE(wrong, correct);
    std::string formed;
    for (size_t k = 0; k < 4; ++k) formed += k == static_cast<size_t>(answer - 1) ? wrong : chars[k];
    EXPECT_EQ(words.count(formed), 0u) << formed;
    std::istringstream pron(dictionary[i]["pron"].get<std::string>());
    std::string syllable;
    // Reading as many syllables as the answer's position leaves that position's syllable in the
    // variable: answer = 3 ends on the third.
    for (int k = 0; k < answer; ++k) pron >> syllable;
    sameSound += readings[wrong].count(ExamBuilder::Toneless(syllable)) > 0;
  }
  const int n = static_cast<int>(exams.size());
  // A position that never occurs has no map entry, and the loop below would pass over it, so the
  // number of entries is asserted first.
  ASSERT_EQ(positions.size(), 4u);
  // n / 4 rounds down: for n = 10 it is 2, and counts of 3, 3, 2 and 2 pass.
  for (auto [position, count] : positions) EXPECT_LE(std::abs(count - n / 4), 1) << position;
  for (auto [button, count] : buttons) EXPECT_LE(std::abs(count - n / 2), 1) << button;
  EXPECT_GT(sameSound, n * 8 / 10);  // most wrong choices sound like the right one
}

}  // namespace
