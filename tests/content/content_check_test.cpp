// The resource-folder check: every fault reported with its file and field, through the library and
// through the program's --check on the folder the build wrote.
#include "content/content_check.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Feeds small hand-made texts with known faults to ContentCheck and looks for the expected line in
// the report, then runs the content program on whole folders. CheckLevelText and the case tables
// collect violations in a vector, and Joined turns them into text to search. RunTool starts the
// program in a shell and returns its exit status and output. The last test needs both the program
// and the built resources to exist under the binary directory.
const fs::path kBuilt = fs::path(IDIOM_BINARY_DIR) / "resources";
const std::string kTool = std::string(IDIOM_BINARY_DIR) + "/bin/idiom-ladder-content";

// id 0 一心一意, 1 心想事成, 2 三心二意, 3 万事如意, 4 五湖四海, 5 五洲四海
const char* kDictionary = R"({"idioms": [
  {"word": "一心一意", "pron": "yī xīn yī yì", "expl": "专心。", "source": ""},
  {"word": "心想事成", "pron": "xīn xiǎng shì chéng", "expl": "如愿。", "source": ""},
  {"word": "三心二意", "pron": "sān xīn èr yì", "expl": "不专心。", "source": ""},
  {"word": "万事如意", "pron": "wàn shì rú yì", "expl": "顺利。", "source": ""},
  {"word": "五湖四海", "pron": "wǔ hú sì hǎi", "expl": "各地。", "source": ""},
  {"word": "五洲四海", "pron": "wǔ zhōu sì hǎi", "expl": "全世界。", "source": ""}]})";

// 一心一意 along x at y = 0 (cells 22, 31, 40, 49); 心想事成 downwards from its 心 (cell 31).
std::string Level(const std::string& first, const std::string& second) {
  // A cell index grows by 9 for one step along +x and falls by 1 for one step down. Thus 22, 31,
  // 40, 49 is a row and 31, 30, 29, 28 a column, and they share cell 31.
  return R"({"idioms": [)" + first + ", " + second + "]}";
}
// Cell 31 is marked as a blank here and in kDown, because a crossing cell must carry the same mark
// in both of its idioms.
const std::string kAcross = R"({"idiomId": 0, "grids": [22, 31, 40, 49], "selectedGrids": [0, 1, 0, 0]})";
const std::string kDown = R"({"idiomId": 1, "grids": [31, 30, 29, 28], "selectedGrids": [1, 0, 0, 0]})";

// The dictionary is read into the same vector first and must leave it empty; otherwise its faults
// would be mixed with those of the level. The file name passed in is the one the expected report
// lines begin with.
std::vector<ContentViolation> CheckLevelText(const std::string& text) {
  std::vector<ContentViolation> out;
  ContentCheck::Dictionary dictionary = ContentCheck::CheckDictionary(kDictionary, "idioms.json", out);
  EXPECT_TRUE(out.empty());
  ContentCheck::CheckLevel(text, "Data/Level/Level_7.json", dictionary, out);
  return out;
}

// Gives one line per violation, so an empty string means that nothing was reported.
std::string Joined(const std::vector<ContentViolation>& found) {
  std::string all;
  for (const auto& v : found) all += v.ToString() + "\n";
  return all;
}

struct ToolRun {
  // Stays -1 when the program could not be started or did not exit by itself, so it cannot be
  // mistaken for the exit codes 0 and 1 the tests expect.
  int status = -1;
  std::string output;
};

ToolRun RunTool(const std::string& arguments) {
  ToolRun run;
  // The shell splits the arguments at spaces and 2>&1 adds the error stream to the output that is
  // read. The unique_ptr closes the pipe if an exception leaves the function early.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((kTool + " " + arguments + " 2>&1").c_str(), "r"), pclose);
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) run.output.append(buffer.data(), n);
  // The output is read to its end before closing, so the program is not cut off while writing.
  // release() gives up ownership, so the pipe is closed once and the status pclose returns can be
  // kept.
  int status = pclose(pipe.release());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(ContentCheckTest, EveryBrokenLevelIsReportedWithItsFileAndField) {
  // The unchanged pair must pass, so a report in the cases below comes from what the case changed.
  EXPECT_EQ(Joined(CheckLevelText(Level(kAcross, kDown))), "");
  struct Case {
    const char* fault;
    std::string text;
    std::string expected;  // a line of the report
  };
  // Most cases alter one idiom of the sound pair. In the gap case the step from 31 to 49 is 18
  // instead of 9; in the turn case 31 to 32 is +1 after a +9; read backwards, the steps are -9.
  // The case without a blank also moves the first idiom's blank from cell 31 to 22. Otherwise the
  // crossing cell would be marked in one idiom only, which is a second fault.
  const std::vector<Case> cases{
      {"a crossing that disagrees",
       Level(kAcross, R"({"idiomId": 3, "grids": [31, 30, 29, 28], "selectedGrids": [1, 0, 0, 0]})"),
       "Data/Level/Level_7.json: idioms[1].grids[0]: the crossing cell 31 is '心' in idioms[0] but '万'"},
      {"a gap in a line",
       Level(R"({"idiomId": 0, "grids": [22, 31, 49, 58], "selectedGrids": [0, 1, 0, 0]})", kDown),
       "idioms[0].grids[2]: the cell 49 does not follow the cell 31 in one straight line"},
      {"a turn in a line",
       Level(R"({"idiomId": 0, "grids": [22, 31, 32, 41], "selectedGrids": [0, 1, 0, 0]})", kDown),
       "idioms[0].grids[2]: the cell 32 does not follow the cell 31"},
      {"read backwards",
       Level(R"({"idiomId": 0, "grids": [49, 40, 31, 22], "selectedGrids": [0, 0, 1, 0]})", kDown),
       "idioms[0].grids[1]: the cell 40 does not follow the cell 49"},
      {"index 81",
       Level(R"({"idiomId": 0, "grids": [22, 31, 40, 81], "selectedGrids": [0, 1, 0, 0]})", kDown),
       "idioms[0].grids[3]: the cell 81 is off the board (0 to 80)"},
      {"an idiom without a blank",
       Level(R"({"idiomId": 0, "grids": [22, 31, 40, 49], "selectedGrids": [1, 0, 0, 0]})",
             R"({"idiomId": 1, "grids": [31, 30, 29, 28], "selectedGrids": [0, 0, 0, 0]})"),
       "idioms[1].selectedGrids: the idiom has no blank"},
      {"a crossing blank in one idiom only",
       Level(kAcross, R"({"idiomId": 1, "grids": [31, 30, 29, 28], "selectedGrids": [0, 1, 0, 0]})"),
       "idioms[1].selectedGrids[0]: the crossing cell 31 is a blank in one of its idioms only"},
      {"an unknown idiom id",
       Level(kAcross, R"({"idiomId": 99, "grids": [31, 30, 29, 28], "selectedGrids": [1, 0, 0, 0]})"),
       "idioms[1].idiomId: unknown idiom id 99 (the dictionary has 6 entries)"},
      {"three cells", Level(R"({"idiomId": 0, "grids": [22, 31, 40], "selectedGrids": [0, 1, 0]})", kDown),
       "idioms[0].grids: 3 cells instead of four"},
      {"marks not parallel",
       Level(R"({"idiomId": 0, "grids": [22, 31, 40, 49], "selectedGrids": [0, 1]})", kDown),
       "idioms[0].selectedGrids: 2 blank marks for 4 cells"},
      {"the same idiom twice",
       Level(kAcross, R"({"idiomId": 0, "grids": [31, 30, 29, 28], "selectedGrids": [1, 0, 0, 0]})"),
       "idioms[1].idiomId: 0 (一心一意) is idioms[0] already"},
      {"no idioms", R"({"idioms": []})", "Data/Level/Level_7.json: idioms: the level has no idioms"},
      {"bad JSON", R"({"idioms": [{"idiomId": 0, )", "Data/Level/Level_7.json: not valid JSON"},
  };
  // The expected text only has to occur somewhere in the report, so a case may cause further
  // violations without failing.
  for (const Case& c : cases)
    EXPECT_NE(Joined(CheckLevelText(c.text)).find(c.expected), std::string::npos)
        << c.fault << "\n"
        << Joined(CheckLevelText(c.text));
  // Several faults in one file are all reported.
  std::string many =
      Level(R"({"idiomId": 99, "grids": [22, 31, 40, 81], "selectedGrids": [0, 0, 0, 0]})", kDown);
  // The first idiom has an unknown id, a cell off the board and no blank, which makes three. The
  // bound is a minimum because cell 31 is also a blank in kDown but not here.
  EXPECT_GE(CheckLevelText(many).size(), 3u) << Joined(CheckLevelText(many));
}

TEST(ContentCheckTest, TablesQuestionsNamesAndTranslationsAreChecked) {
  std::vector<ContentViolation> out;
  ContentCheck::Dictionary dictionary = ContentCheck::CheckDictionary(kDictionary, "idioms.json", out);
  struct Case {
    const char* fault;
    // Wrapping each check in a function lets questions, ranks, names and translations share one
    // table, although their checkers take different input.
    std::function<void(std::vector<ContentViolation>&)> check;
    std::string expected;
  };
  auto exams = [&](const std::string& list) {
    // The list is captured by value: the string passed to exams is a temporary that is gone by the
    // time the loop runs the check. The dictionary outlives the table and is captured by
    // reference.
    return [&, list](std::vector<ContentViolation>& o) {
      ContentCheck::CheckExams(R"({"exams": [)" + list + "]}", "examsNew.json", dictionary, o);
    };
  };
  // One sound question per idiom; Questions(k, q) puts q in place of question k.
  const std::vector<std::string> sound{R"({"id": 0, "answer": 2, "iword": ["心", "新"], "iright": 1})",
                                       R"({"id": 1, "answer": 1, "iword": ["新", "心"], "iright": 2})",
                                       R"({"id": 2, "answer": 3, "iword": ["二", "儿"], "iright": 1})",
                                       R"({"id": 3, "answer": 4, "iword": ["义", "意"], "iright": 2})",
                                       R"({"id": 4, "answer": 2, "iword": ["湖", "壶"], "iright": 1})",
                                       R"({"id": 5, "answer": 3, "iword": ["四", "寺"], "iright": 1})"};
  auto Questions = [&sound](size_t k, const std::string& q) {
    std::string list;
    for (size_t i = 0; i < sound.size(); ++i) list += (i ? ", " : "") + (i == k ? q : sound[i]);
    return list;
  };
  const std::vector<Case> cases{
      {"a wrong choice forming another idiom",
       exams(Questions(4, R"({"id": 4, "answer": 2, "iword": ["湖", "洲"], "iright": 1})")),
       "examsNew.json: exams[4].iword[1]: the wrong choice '洲' forms the dictionary idiom 五洲四海"},
      {"the right choice not the idiom's",
       exams(Questions(0, R"({"id": 0, "answer": 2, "iword": ["新", "心"], "iright": 1})")),
       "exams[0].iword[0]: the right choice is '新' but 一心一意 has '心' at position 2"},
      {"questions missing", exams(sound[0]), "exams: 1 questions for the 6 idioms"},
      {"out of id order", exams(Questions(1, sound[2])), "exams[1].id: 2 where the idiom 1 is due"},
      {"position 5", exams(Questions(0, R"({"id": 0, "answer": 5, "iword": ["新", "心"], "iright": 2})")),
       "exams[0].answer: 5 is not a position 1 to 4"},
      {"one choice", exams(Questions(0, R"({"id": 0, "answer": 2, "iword": ["心"], "iright": 1})")),
       "exams[0].iword: not two choices"},
      {"the first rank later than 0",
       [](auto& o) { ContentCheck::CheckFame("id,fame,levelId\n1,童生,5\n2,秀才,9\n", "Data/Fame.csv", o); },
       "Data/Fame.csv: line 2 levelId: the first rank is held from the start (0), not 5"},
      {"thresholds falling",
       [](auto& o) {
         // Equal thresholds are refused too: the third rank repeats 9, and a rank must rise above
         // the one before it.
         ContentCheck::CheckFame("id,fame,levelId\n1,童生,0\n2,秀才,9\n3,举人,9\n", "Data/Fame.csv", o);
       },
       "line 4 levelId: 9 does not rise above the rank before (9)"},
      {"a gap in the ids",
       [](auto& o) { ContentCheck::CheckFame("id,fame,levelId\n1,童生,0\n3,秀才,9\n", "Data/Fame.csv", o); },
       "line 3 id: 3 where the rank 2 is due"},
      {"a name twice", [](auto& o) { ContentCheck::CheckNames("王*,李**,王*", "name.txt", o); },
       "name.txt: name 3: \"王*\" is listed twice"},
      {"an empty name", [](auto& o) { ContentCheck::CheckNames("王*,,李**", "name.txt", o); },
       "name.txt: name 2: empty"},
      {"a key twice",
       [](auto& o) {
         ContentCheck::CheckLang(
             R"({"items": [{"key": "开始", "value": "Start"}, {"key": "开始", "value": "Go"}]})",
             "Lang/en.json", o);
       },
       "Lang/en.json: items[1].key: \"开始\" is items[0] already"},
  };
  for (const Case& c : cases) {
    std::vector<ContentViolation> found;
    c.check(found);
    EXPECT_NE(Joined(found).find(c.expected), std::string::npos) << c.fault << "\n" << Joined(found);
  }
  std::vector<ContentViolation> clean;
  // Putting question 0 in its own place yields the unchanged list, which must pass.
  exams(Questions(0, sound[0]))(clean);
  EXPECT_EQ(Joined(clean), "");
}

TEST(ContentCheckTest, TheBuiltResourcesPassAndABrokenCopyFailsWithEveryFaultListed) {
  ToolRun good = RunTool("--check " + kBuilt.string());
  EXPECT_EQ(good.status, 0) << good.output.substr(0, 2000);
  EXPECT_NE(good.output.find("no faults"), std::string::npos);

  fs::path broken = fs::temp_directory_path() / ("content_check_" + std::to_string(getpid()));
  fs::remove_all(broken);
  // copy_file does not create folders, so the tree has to exist before the files are copied into
  // it.
  fs::create_directories(broken / "Data/Level");
  for (const char* file : {"idioms.json", "examsNew.json", "Data/Fame.csv", "name.txt"})
    fs::copy_file(kBuilt / file, broken / file);
  fs::copy(kBuilt / "Lang", broken / "Lang");
  fs::copy_file(kBuilt / "Data/Level/Level_1.json", broken / "Data/Level/Level_1.json");
  std::ofstream(broken / "Data/Level/Level_2.json")
      << R"({"idioms": [{"idiomId": 0, "grids": [22, 31, 40, 81], "selectedGrids": [1, 0, 0, 0]}]})";
  std::ofstream(broken / "Data/Level/Level_3.json") << "not json";
  // Overwrites the table copied above. The stream is a temporary, so the file is flushed and
  // closed at the end of the statement, before the program reads it.
  std::ofstream(broken / "Data/Fame.csv") << "id,fame,levelId\n1,童生,3\n";
  // With four levels asked for, Level_4 counts as missing. Together with the cell 81, the text
  // that is not JSON and the rank starting at 3 this makes exactly the four faults expected below.
  ToolRun bad = RunTool("--check " + broken.string() + " --levels 4");
  EXPECT_EQ(bad.status, 1);
  for (const char* line :
       {"Data/Level/Level_2.json: idioms[0].grids[3]: the cell 81 is off the board",
        "Data/Level/Level_3.json: not valid JSON", "Data/Level/Level_4: the file is missing",
        "Data/Fame.csv: line 2 levelId: the first rank is held from the start (0), not 3", "4 faults in"})
    EXPECT_NE(bad.output.find(line), std::string::npos) << line << "\n" << bad.output;
  // Level_1 is an intact copy, so the report must not name it.
  EXPECT_EQ(bad.output.find("Level_1.json"), std::string::npos) << bad.output;
  fs::remove_all(broken);
}

}  // namespace
