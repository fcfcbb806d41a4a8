/*
 * Checks the text helpers, the class lookup by name, and the values that depend on time and
 * storage. The text tests compare exact strings, and the class test fills the shared class
 * registry under module names of its own. The store tests install a temporary database and a fixed
 * clock as the shared defaults and take them away afterwards, so that an id ending in the time of
 * its making can be predicted to the millisecond.
 */
#include "util/game_utils.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <regex>

#include "engine/core/class_registry.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/clock.hpp"
#include "engine/store/kv_store.hpp"

using KorvexGames::Utils::GameUtils;

namespace {

// Only a first letter from a to z changes. Texts that begin with a character outside ASCII come
// back as they were, so no multi-byte character is broken.
TEST(GameUtilsText, CapitializeChangesOnlyALeadingLowerCaseLetter) {
  const std::pair<const char*, const char*> cases[] = {
      {"hello world", "Hello world"},
      {"Hello", "Hello"},
      {"h", "H"},
      {"", ""},
      {"1abc", "1abc"},
      {"成语", "成语"},
      {"éa", "éa"},
      {" x", " x"},
      {"zEBRA", "ZEBRA"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(GameUtils::Capitialize(in), out) << in;
  EXPECT_EQ(GameUtils::Capitialize(static_cast<const char*>(nullptr)), "");
}

TEST(GameUtilsText, DictionaryToJsonKeepsOrderAndInsertsTextsAsTheyAre) {
  EXPECT_EQ(GameUtils::DictionaryToJson({}), "{}");
  // The pairs come out in the order given, b before a. The std::map below is written in its own
  // order, by key, so m comes before z.
  EXPECT_EQ(GameUtils::DictionaryToJson({{"b", "2"}, {"a", "1"}}), "{\"b\": \"2\",\"a\": \"1\"}");
  EXPECT_EQ(GameUtils::DictionaryToJson({{"say", "he said \"hi\""}}), "{\"say\": \"he said \"hi\"\"}");
  std::map<std::string, std::string> sorted{{"z", "last"}, {"m", "mid"}};
  EXPECT_EQ(GameUtils::DictionaryToJson(sorted), "{\"m\": \"mid\",\"z\": \"last\"}");
}

// Two modules that both define a class with the simple name "Widget", and a later module whose class
// has the full name "Gadget".
struct WidgetA {};
struct WidgetB {};
struct GadgetInA {};
struct GadgetTop {};
struct LateWidgetA {};

TEST(GameUtilsClasses, GetClassByNameFullNameFirstThenEarliestModule) {
  auto& registry = engine::ClassRegistry::Get();
  // Module b is registered first on purpose: its name sorts after module a, so an alphabetical
  // search would give a different answer.
  registry.Register<WidgetB>("test_module_b", "Test.B.Widget");
  registry.Register<WidgetA>("test_module_a", "Test.A.Widget");
  registry.Register<GadgetInA>("test_module_a", "Test.A.Gadget");
  registry.Register<GadgetTop>("test_module_c", "Gadget");
  // Module b's Sprocket comes after module a's in the registry, but module b came first.
  registry.Register<WidgetA>("test_module_a", "Test.A.Sprocket");
  registry.Register<LateWidgetA>("test_module_b", "Test.B.Sprocket");

  // Turns the result into a text, with "none" for a null, so that a failed check prints the class
  // that was found.
  auto type = [](std::string_view name) {
    const engine::ClassInfo* info = GameUtils::GetClassByName(name);
    return info ? info->fullName : std::string("none");
  };
  EXPECT_EQ(type("Test.A.Widget"), "Test.A.Widget");
  EXPECT_EQ(type("Widget"), "Test.B.Widget");  // module b registered first
  EXPECT_EQ(type("Sprocket"), "Test.B.Sprocket");
  EXPECT_EQ(type("Gadget"), "Gadget");  // a full name beats an earlier simple name
  // Part of a full name does not count: a match needs the whole name or the piece after the last
  // dot.
  EXPECT_EQ(type("Test.A"), "none");
  EXPECT_EQ(type("NoSuchClass"), "none");
}

class GameUtilsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleLevel(engine::LogType::Error);
    dir_ = std::filesystem::temp_directory_path() / ("util-udid-" + std::to_string(getpid()));
    // A folder left behind by an earlier process with the same id could still hold a stored UDID.
    std::filesystem::remove_all(dir_);
    ASSERT_TRUE(store_.Open(dir_ / "prefs.db"));
    engine::KeyValueStore::SetDefault(&store_);
    engine::Clock::Get().SetFixed(engine::LocalDateTime(2026, 3, 1, 12, 0, 0), 1772366400123);
  }
  void TearDown() override {
    // The default is cleared before the store closes, so it never points to a closed store, and
    // the files are deleted only after that.
    engine::KeyValueStore::SetDefault(nullptr);
    store_.Close();
    std::filesystem::remove_all(dir_);
    engine::Clock::Get().UseSystem();
    engine::Log::SetConsoleLevel(engine::LogType::Information);
  }
  std::filesystem::path dir_;
  engine::KeyValueStore store_;
};

TEST_F(GameUtilsStore, TimeAndUserLabelComeFromTheClockAndTheStore) {
  EXPECT_EQ(GameUtils::CurrentTimeMillis(), 1772366400123);
  engine::Clock::Get().Advance(1.5);
  // 1.5 seconds add 1500 ms: 1772366400123 becomes 1772366401623.
  EXPECT_EQ(GameUtils::CurrentTimeMillis(), 1772366401623);
  EXPECT_EQ(GameUtils::GetUserLabel(), "");
  store_.SetString("userLabel", "vip");
  EXPECT_EQ(GameUtils::GetUserLabel(), "vip");
}

TEST_F(GameUtilsStore, UdidIsMadeOnceStoredAndRemadeAfterRemoval) {
  // A random UUID of version 4 in lower case, hence the fixed 4 and the choice of 8, 9, a or b,
  // followed by the milliseconds at which it was made.
  const std::regex format(
      "^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}-1772366400123$");
  std::string first = GameUtils::GetUDID();
  EXPECT_TRUE(std::regex_match(first, format)) << first;
  EXPECT_EQ(store_.GetString("__CommonUtils_UDID___"), first);
  // With the clock moved on, a newly made id would end differently, so an equal one must have come
  // from the store.
  engine::Clock::Get().Advance(10);
  EXPECT_EQ(GameUtils::GetUDID(), first);

  // It survives a restart of the game.
  store_.Commit();
  // The second store reads the same file while the first is still open, so it sees only what
  // Commit has written.
  engine::KeyValueStore reopened;
  ASSERT_TRUE(reopened.Open(dir_ / "prefs.db"));
  engine::KeyValueStore::SetDefault(&reopened);
  EXPECT_EQ(GameUtils::GetUDID(), first);
  // The reopened store is a local, so the default must go back to store_ before it is destroyed;
  // the steps below also change store_.
  engine::KeyValueStore::SetDefault(&store_);

  store_.DeleteKey("__CommonUtils_UDID___");
  std::string second = GameUtils::GetUDID();
  EXPECT_NE(second, first);
  EXPECT_TRUE(std::regex_match(second, std::regex("^[0-9a-f-]{36}-1772366410123$"))) << second;

  // A value another part of the game stored in the same key is taken as it is.
  store_.SetString("__CommonUtils_UDID___", "made-by-the-network-manager");
  EXPECT_EQ(GameUtils::GetUDID(), "made-by-the-network-manager");
}

TEST_F(GameUtilsStore, UdidDrawsFromTheSeedableRandom) {
  engine::Random::InitState(42);
  std::string a = GameUtils::GetUDID();
  // Without the removal the second call would return the stored id and prove nothing about the
  // seed. The clock stands still, so the time at the end is equal too.
  store_.DeleteKey("__CommonUtils_UDID___");
  engine::Random::InitState(42);
  EXPECT_EQ(GameUtils::GetUDID(), a);
}

}  // namespace
