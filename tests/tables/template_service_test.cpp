// The designer-table format, the cell rules and the lookups with their log texts.
#include "tables/template_service.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/resources/resources.hpp"
#include "tables/fame_object.hpp"
#include "tables/temp_exams.hpp"
#include "tables/template_manager.hpp"

namespace {

using Template::FieldType;
using Template::TemplateService;
using Template::TemplateData::FameObject;

// A row type with every kind of field, its columns out of order and a derived value.
class ShopItemObject : public Template::TemplateData::TemplateObject {
 public:
  // The name follows the same pattern as the row type names given to TemplateResourceName below,
  // with the "Object" suffix that function removes.
  static constexpr std::string_view kTypeName = "Template.TemplateData.ShopItemObject";
  std::string title;
  float discount = 0;
  std::vector<int> bundle;
  int price = 0;
  int total = 0;  // derived
  // Runs once the cells are bound, because it needs both price and bundle. An empty bundle cell
  // parses to {0}, which has size 1, so such a row gets price * 1 and not 0.
  void PatchUp() override { total = price * static_cast<int>(bundle.size()); }
  // Each entry pairs a zero-based cell index with the member it fills, and the order of the
  // entries carries no meaning: title is listed second but reads cell 3. The member total has no
  // entry, so no cell can set it and PatchUp is its only source.
  static auto Columns() {
    return std::make_tuple(Template::Column(AttributeColumnNum(0), &ShopItemObject::id),
                           Template::Column(AttributeColumnNum(3), &ShopItemObject::title),
                           Template::Column(AttributeColumnNum(1), &ShopItemObject::discount),
                           Template::Column(AttributeColumnNum(2), &ShopItemObject::bundle),
                           Template::Column(AttributeColumnNum(4), &ShopItemObject::price));
  }
};

// The service is a singleton that ignores a second Parse of a table it already holds. Resetting it
// before and after each test keeps one test's rows from standing in for the next one's. The
// cleared log history does the same for Errors().
class TemplateServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TemplateService::ResetInstance();
    engine::Log::SetConsoleLevel(engine::LogType::Error);
    engine::Log::SetHistoryLimit(500);
    engine::Log::ClearHistory();
  }
  void TearDown() override {
    TemplateService::ResetInstance();
    engine::Log::SetConsoleLevel(engine::LogType::Information);
  }
  static TemplateService& Service() { return TemplateService::Instance(); }
  // Keeps the order in which the errors were logged, which lets tests pick messages by index or
  // compare the whole list.
  static std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const auto& m : engine::Log::History())
      if (m.type == engine::LogType::Error) out.push_back(m.text);
    return out;
  }
};

TEST_F(TemplateServiceTest, CellRulesByFieldType) {
  struct Case {
    FieldType type;
    std::string text;
    Template::ParsedValue expected;
  };
  // An empty number cell gives -1, so it can be told from a written 0, while an empty array gives
  // one 0. A percent sign divides by 100, so "12.5%" is 0.125. An array element that doesn't parse
  // becomes 0 without an error, as the x in "3#5#x" shows. Numbers may have blanks around them,
  // but strings keep theirs.
  const Case cases[] = {
      {FieldType::Int, "", -1},
      {FieldType::Int, " 42 ", 42},
      {FieldType::Int, "-7", -7},
      {FieldType::Float, "", -1.f},
      {FieldType::Float, "12.5%", 0.125f},
      {FieldType::Float, "35%", 0.35f},
      {FieldType::Float, "2.5", 2.5f},
      {FieldType::IntArray, "", std::vector<int>{0}},
      {FieldType::IntArray, "3#5#x", std::vector<int>{3, 5, 0}},
      {FieldType::IntArray, "8", std::vector<int>{8}},
      {FieldType::String, "", std::string()},
      {FieldType::String, " 状元 ", std::string(" 状元 ")},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(TemplateService::GetParsedValue(c.type, c.text, &error), c.expected) << "'" << c.text << "'";
    EXPECT_EQ(error, "") << c.text;
  }
  // A number has to use up the whole cell: "4.5" is not cut to 4 and "1 2" is not read as 1. Only
  // the error text is checked, so nothing here fixes what is returned after a failure.
  for (auto [type, text] : {std::pair{FieldType::Int, "4.5"},
                            {FieldType::Int, "x"},
                            {FieldType::Int, "1 2"},
                            {FieldType::Float, "abc"},
                            {FieldType::Float, "%"}}) {
    std::string error;
    TemplateService::GetParsedValue(type, text, &error);
    EXPECT_NE(error, "") << text << " should not parse";
  }
}

TEST_F(TemplateServiceTest, RowsBindColumnsToFieldsInAnyOrderThenPatchUp) {
  // Cells are found by position. The sixth cell of the first row belongs to no field and is passed
  // over without an error, and the second row may leave it out altogether.
  Service().Parse<ShopItemObject>(
      "id,discount,bundle,title,price,unused\n"
      "1,12.5%,1#2#3,锦囊, 20 ,ignored\n"
      "2,,,,5\n");
  auto first = Service().Get<ShopItemObject>(1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->title, "锦囊");
  EXPECT_FLOAT_EQ(first->discount, 0.125f);
  EXPECT_EQ(first->bundle, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(first->price, 20);
  // Three bundle entries at a price of 20 give 60, which shows that PatchUp saw the parsed fields.
  EXPECT_EQ(first->total, 60);
  auto empty = Service().Get<ShopItemObject>(2);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->title, "");
  EXPECT_FLOAT_EQ(empty->discount, -1.f);
  EXPECT_EQ(empty->bundle, std::vector<int>{0});
  // The empty bundle counts as one entry, so the total is 5 * 1.
  EXPECT_EQ(empty->total, 5);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(TemplateServiceTest, WhereTheTableEnds) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<int> ids;
    size_t errors = 0;
  };
  // A line shorter than two characters after trimming blanks ends the table without an error, and
  // later rows are not read. The length is counted in characters: 名 takes three bytes in UTF-8 and
  // still ends the table, whereas the two bytes of "9," make a row.
  const Case cases[] = {
      {"empty second line", "id,fame,levelId\n\n2,秀才,5\n", {}},
      {"header only", "id,fame,levelId", {}},
      {"one character ends it", "id,fame,levelId\n1,童生,0\n名\n3,举人,15\n", {1}},
      {"blank spaces end it", "id,fame,levelId\n1,童生,0\n   \n3,举人,15\n", {1}},
      // Two characters are read as a row: "9," has no levelId, so it is malformed (logged, skipped).
      {"two characters are a row", "id,fame,levelId\n1,童生,0\n9,\n2,秀才,5\n", {1, 2}, 1},
      {"CRLF line ends", "id,fame,levelId\r\n1,童生,0\r\n2,秀才,5\r\n", {1, 2}},
  };
  for (const Case& c : cases) {
    // Without the reset, the first case's table would stay loaded and the later Parse calls would
    // be ignored.
    TemplateService::ResetInstance();
    engine::Log::ClearHistory();
    Service().Parse<FameObject>(c.text);
    auto all = Service().GetAll<FameObject>();
    // A table with no rows still counts as loaded, so GetAll gives an empty map here and not the
    // empty result of a missing table.
    ASSERT_TRUE(all) << c.name;
    std::vector<int> ids;
    for (const auto& [id, row] : *all) ids.push_back(id);
    EXPECT_EQ(ids, c.ids) << c.name;
    EXPECT_EQ(Errors().size(), c.errors) << c.name;
  }
  TemplateService::ResetInstance();
  Service().Parse<FameObject>("id,fame,levelId\r\n1,童生,0\r\n2,秀才,5\r\n");
  EXPECT_EQ(Service().Get<FameObject>(2)->fame, "秀才") << "no CR left in the last cell";
}

TEST_F(TemplateServiceTest, MalformedRowsAreLoggedWithTableAndLineAndSkipped) {
  Service().Parse<FameObject>(
      "id,fame,levelId\n"
      "1,童生,0\n"
      "2,秀才\n"
      "3,举人,x15\n"
      "1,重复,9\n"
      "4,贡士,30\n");
  auto all = Service().GetAll<FameObject>();
  ASSERT_TRUE(all);
  EXPECT_EQ(all->size(), 2u);
  // With a repeated id the first row wins, and the later one is logged and dropped.
  EXPECT_EQ(all->at(1)->fame, "童生");
  EXPECT_EQ(all->at(4)->levelId, 30);
  const auto errors = Errors();
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("Data/Fame line 3"), std::string::npos) << errors[0];
  // Columns are counted from 0 in the message, so the missing levelId is column 2.
  EXPECT_NE(errors[0].find("column 2"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("Data/Fame line 4"), std::string::npos) << errors[1];
  EXPECT_NE(errors[1].find("x15"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("Data/Fame line 5"), std::string::npos) << errors[2];
  EXPECT_NE(errors[2].find("id 1"), std::string::npos) << errors[2];
}

TEST_F(TemplateServiceTest, LookupsAndTheirLogTexts) {
  EXPECT_EQ(Service().Get<FameObject>(1), nullptr);
  EXPECT_FALSE(Service().GetAll<FameObject>());
  Service().Parse<FameObject>("id,fame,levelId\n1,童生,0\n2,秀才,5\n");
  Service().Parse<FameObject>("id,fame,levelId\n1,别的,0\n");  // loaded already: ignored
  EXPECT_EQ(Service().Get<FameObject>(1)->fame, "童生");
  EXPECT_EQ(Service().Get<FameObject>(7), nullptr);
  // Get and GetAll log the same text when the table isn't loaded, hence the repeated first line.
  // An unknown id in a loaded table has its own text, ending in the id. The ignored second Parse
  // adds no error.
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "The data is not loaded yet ==>  Template.TemplateData.FameObject",
                          "The data is not loaded yet ==>  Template.TemplateData.FameObject",
                          "No data of this section ==>  Template.TemplateData.FameObject    7",
                      }));
  // GetAll hands out a copy: changing it leaves the table alone.
  auto all = Service().GetAll<FameObject>();
  all->erase(1);
  EXPECT_EQ(Service().GetAll<FameObject>()->size(), 2u);
}

// The name is what follows the last "." or "::", with each "Object" taken out and blanks trimmed,
// put behind "Data/". In ShopObjectItemObject both occurrences go, which leaves ShopItem.
TEST(TemplateResourceName, FromTheRowTypesFullName) {
  EXPECT_EQ(Template::TemplateResourceName("Template.TemplateData.FameObject"), "Data/Fame");
  EXPECT_EQ(Template::TemplateResourceName("Template::TemplateData::ShopObjectItemObject"), "Data/ShopItem");
  EXPECT_EQ(Template::TemplateResourceName("Level "), "Data/Level");
}

// Adds an engine whose scene holds the manager component. The node tree owns manager_, so the
// pointer is good only until world_ is reset. TearDown undoes SetUp in reverse and puts back the
// resource root, which is shared by the whole process.
class TemplateManagerTest : public TemplateServiceTest {
 protected:
  void SetUp() override {
    TemplateServiceTest::SetUp();
    previous_ = engine::Resources::Root();
    world_ = std::make_unique<engine::Engine>();
    manager_ = world_->sceneRoot()->CreateChild("Tables")->AddComponent<Config::TemplateManager>();
  }
  void TearDown() override {
    world_.reset();
    Config::TemplateManager::ResetInstance();
    engine::Resources::SetRoot(previous_);
    TemplateServiceTest::TearDown();
  }
  std::filesystem::path previous_;
  std::unique_ptr<engine::Engine> world_;
  Config::TemplateManager* manager_ = nullptr;
};

TEST_F(TemplateManagerTest, InitLoadsTheRankTableFromDataFame) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() / ("tables_tests_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "Data");
  engine::Resources::SetRoot(dir);
  EXPECT_EQ(Config::TemplateManager::Instance(), manager_);
  // No table file yet: nothing loads, and the count is 0 after the not-loaded message.
  manager_->Init();
  EXPECT_EQ(manager_->GetDataCount<FameObject>(), 0);
  EXPECT_TRUE(engine::Log::HistoryContains("[TemplateManager] the table Data/Fame is missing"));

  std::filesystem::copy_file(std::filesystem::path(IDIOM_SOURCE_DIR) / "tests/fixtures/tables/Fame.csv",
                             dir / "Data/Fame.csv", std::filesystem::copy_options::overwrite_existing);
  engine::Resources::SetRoot(dir);
  // A failed Init doesn't mark the table as loaded, so calling it again once the file exists fills
  // it.
  manager_->Init();
  EXPECT_EQ(manager_->GetDataCount<FameObject>(), 4);
  EXPECT_EQ(manager_->GetData<FameObject>(3)->fame, "举人");
  EXPECT_EQ(manager_->GetAllData<FameObject>()->at(4)->levelId, 30);
  std::filesystem::remove_all(dir);
}

// The rank table the content builder wrote into this build's resources (when it has run).
TEST_F(TemplateManagerTest, TheShippedRankTableLoads) {
  const auto built = std::filesystem::path(IDIOM_BINARY_DIR) / "resources";
  if (!std::filesystem::exists(built / "Data/Fame.csv")) GTEST_SKIP() << "no built content in " << built;
  engine::Resources::SetRoot(built);
  manager_->Init();
  const int count = manager_->GetDataCount<FameObject>();
  // At least two ranks are needed, or the loop below would compare nothing.
  ASSERT_GT(count, 1);
  EXPECT_EQ(manager_->GetData<FameObject>(1)->levelId, 0) << "the first rank is held from the start";
  // The row count doubles as the highest id, which holds only without gaps: ids 1, 2 and 4 would
  // give a count of 3, and the lookup of 3 would return null.
  for (int id = 2; id <= count; ++id) {
    auto previous = manager_->GetData<FameObject>(id - 1), row = manager_->GetData<FameObject>(id);
    ASSERT_TRUE(row) << "ranks are numbered without gaps: " << id;
    EXPECT_GT(row->levelId, previous->levelId) << row->fame;
    EXPECT_FALSE(row->fame.empty());
  }
  EXPECT_TRUE(Errors().empty());
}

TEST(TempExams, ReadsTheQuestionFileByFieldName) {
  Template::TemplateData::TempExams exams;
  ASSERT_TRUE(engine::FromJsonText(
      R"({"exams": [{"id": 12, "answer": 3, "iword": ["马", "码"], "iright": 1}, {"id": 40, "answer": 1,
          "iword": ["一", "衣"], "iright": 2}]})",
      exams, "examsNew"));
  ASSERT_EQ(exams.exams.size(), 2u);
  EXPECT_EQ(exams.exams[0].id, 12);
  EXPECT_EQ(exams.exams[0].answer, 3);
  EXPECT_EQ(exams.exams[0].iword, (std::vector<std::string>{"马", "码"}));
  EXPECT_EQ(exams.exams[1].iright, 2);
}

}  // namespace
