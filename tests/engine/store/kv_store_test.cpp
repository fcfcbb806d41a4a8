/*
 * Tests the key-value store through its public calls and through the file it leaves behind. Most
 * tests write with one store, let it commit, and read with a second store opened on the same file,
 * because reads from the first one also see changes that are not on disk yet. States the store
 * would not produce itself, such as bad rows, a held write lock or overwritten pages, are made
 * with a plain SQLite connection or a file stream. The log history serves as a second result: it
 * is emptied before the steps whose messages matter, then searched or counted.
 */
#include "engine/store/kv_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.hpp"

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::Log;

namespace {

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() / ("kv_store_test-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier process with the same id would otherwise be loaded as saved
    // data.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Log::ClearHistory();
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path File() const { return dir_ / "prefs.db"; }

  // Runs one statement on the file through a separate connection, as another program would.
  static void RawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // sqlite3_exec runs all statements in the string, separated by semicolons, and stops at the
    // first that fails. The error text then belongs to the caller; freeing a null one does
    // nothing.
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }

  // Gives the whole content, zero bytes included, and an empty string when the file cannot be
  // read.
  static std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // A name ending in "-wal" is left out, so a write-ahead log lying beside a copy does not count
  // as a second copy.
  std::vector<fs::path> CorruptCopies() const {
    std::vector<fs::path> found;
    for (auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename().string().starts_with("prefs.db.corrupt-") &&
          !entry.path().filename().string().ends_with("-wal"))
        found.push_back(entry.path());
    return found;
  }

  fs::path dir_;
};

// Compares floats by their bits, since == calls -0.0f and 0.0f equal and would miss a lost sign.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

TEST_F(KeyValueStoreTest, EveryTypeRoundTripsAcrossReopen) {
  const std::vector<int> ints = {0, 1, -1, 42, INT_MIN, INT_MAX};
  const std::vector<float> floats = {
      0.3f,     -0.0f,    1.0f / 3.0f, FLT_MAX, -FLT_MAX, FLT_MIN, std::numeric_limits<float>::denorm_min(),
      INFINITY, -INFINITY};
  // The third string is given its length of 3 because a plain literal would end at the zero byte
  // and test only "a".
  const std::vector<std::string> strings = {"", "coins", std::string("a\0b", 3), std::string(100000, 'x'),
                                            "line\nbreak 'quoted' \"double\""};
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(File()));
    for (size_t i = 0; i < ints.size(); ++i) store.SetInt("int" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) store.SetFloat("float" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < strings.size(); ++i) store.SetString("string" + std::to_string(i), strings[i]);
    // NaN is kept out of the list and checked with isnan, as it may come back with other bits and
    // never equals itself.
    store.SetFloat("nan", NAN);
    store.SetInt("overwritten", 1);
    // Committing here puts the int on disk first, so the next commit has to replace an existing
    // row by one of another type.
    store.Commit();
    store.SetString("overwritten", "now a string");  // a key may change type
    store.Commit();
  }
  KeyValueStore store;
  ASSERT_TRUE(store.Open(File()));
  // The default 7 is not in the list, so a key that was lost shows up as a mismatch.
  for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(store.GetInt("int" + std::to_string(i), 7), ints[i]);
  for (size_t i = 0; i < floats.size(); ++i)
    EXPECT_EQ(Bits(store.GetFloat("float" + std::to_string(i), 7)), Bits(floats[i])) << floats[i];
  for (size_t i = 0; i < strings.size(); ++i)
    EXPECT_EQ(store.GetString("string" + std::to_string(i), "default"), strings[i]);
  EXPECT_TRUE(std::isnan(store.GetFloat("nan", 7)));
  EXPECT_EQ(store.GetString("overwritten"), "now a string");
  EXPECT_FALSE(Log::HistoryContains("KeyValueStore")) << "a clean round trip logs nothing";

  // The file is a WAL database that another program can read.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST_F(KeyValueStoreTest, UnicodeKeysValuesAndFoldersRoundTrip) {
  const fs::path file = dir_ / "存档" / "玩家" / "成语.db";  // folders that do not exist yet
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetString("成语", "画龙点睛");
    store.SetInt("关卡_进度", 190);
    store.SetString("emoji 🀄", "一帆风顺 🧧");
    store.Commit();
  }
  KeyValueStore store;
  ASSERT_TRUE(store.Open(file));
  EXPECT_EQ(store.GetString("成语"), "画龙点睛");
  EXPECT_EQ(store.GetInt("关卡_进度"), 190);
  EXPECT_EQ(store.GetString("emoji 🀄"), "一帆风顺 🧧");
  // This is the first character of a key that exists, so a lookup matching only the beginning of a
  // key would fail here.
  EXPECT_FALSE(store.HasKey("成"));
}

TEST_F(KeyValueStoreTest, WrongTypeReadReturnsDefaultAndWarns) {
  KeyValueStore store;
  ASSERT_TRUE(store.Open(File()));
  store.SetInt("coins", 5);
  store.SetFloat("volume", 0.5f);
  store.SetString("name", "李白");

  // One read with the wrong type: the call that must give its default, and the two type names the
  // warning has to contain, the one held and the one asked for.
  struct Case {
    const char* key;
    const char* asked;
    std::function<bool()> readsDefault;
    const char* held;
  };
  const Case cases[] = {
      {"coins", "a float", [&] { return store.GetFloat("coins", 2.5f) == 2.5f; }, "an int"},
      {"coins", "a string", [&] { return store.GetString("coins", "d") == "d"; }, "an int"},
      {"volume", "an int", [&] { return store.GetInt("volume", -3) == -3; }, "a float"},
      {"name", "an int", [&] { return store.GetInt("name", 9) == 9; }, "a string"},
      {"name", "a float", [&] { return store.GetFloat("name", 1.5f) == 1.5f; }, "a string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " read as " + c.asked);
    // Emptied for each case, so the single entry expected below must come from this read.
    Log::ClearHistory();
    EXPECT_TRUE(c.readsDefault());
    auto history = Log::History();
    // Must be an ASSERT, because the lines below index the first entry.
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].type, engine::LogType::Warning);
    EXPECT_NE(history[0].text.find(std::string("'") + c.key + "'"), std::string::npos) << history[0].text;
    EXPECT_NE(history[0].text.find(c.held), std::string::npos) << history[0].text;
    EXPECT_NE(history[0].text.find(c.asked), std::string::npos) << history[0].text;
  }
  // The bad reads changed nothing.
  Log::ClearHistory();
  EXPECT_EQ(store.GetInt("coins"), 5);
  EXPECT_EQ(store.GetFloat("volume"), 0.5f);
  EXPECT_EQ(store.GetString("name"), "李白");
  EXPECT_EQ(store.GetInt("missing", 11), 11);
  EXPECT_TRUE(Log::History().empty()) << "a missing key is not worth a warning";
}

TEST_F(KeyValueStoreTest, BadRowsOnDiskAreSkippedAndTheRestLoads) {
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(File()));
    store.SetInt("good", 3);
    store.SetString("fixable", "x");
  }
  // The first store has gone out of scope and committed by now, so both rows exist for the
  // updates. 99999999999 is above INT_MAX, 2147483647, and has to be refused rather than cut down
  // to some other number.
  RawExec(File(),
          "UPDATE kv SET value = 'abc' WHERE key = 'fixable';"  // a string row that claims to be an int
          "UPDATE kv SET type = 1 WHERE key = 'fixable';"
          "INSERT INTO kv VALUES ('huge', 1, 99999999999);"  // does not fit an int
          "INSERT INTO kv VALUES ('unknown', 9, 1);"
          "INSERT INTO kv VALUES ('blob_float', 2, x'00ff');");
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(File()));
    EXPECT_EQ(store.GetInt("good"), 3);
    for (const char* key : {"fixable", "huge", "unknown", "blob_float"}) {
      EXPECT_FALSE(store.HasKey(key)) << key;
      EXPECT_TRUE(Log::HistoryContains(std::string("'") + key + "'")) << key;
    }
    store.SetInt("fixable", 8);  // writing the key again repairs its row
  }
  Log::ClearHistory();
  KeyValueStore store;
  ASSERT_TRUE(store.Open(File()));
  EXPECT_EQ(store.GetInt("fixable"), 8);
  // Looks for this key alone, since the other bad rows were never written again.
  EXPECT_FALSE(Log::HistoryContains("'fixable'"));
}

TEST_F(KeyValueStoreTest, DeletesPersist) {
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(File()));
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    store.Commit();
    store.DeleteKey("b");
    // Deleting a key that does not exist must neither fail nor disturb the other changes of the
    // commit.
    store.DeleteKey("never-set");
    // The row on disk holds 3 while the pending changes go from 30 to deleted to 31. Only 31 may
    // be found after reopening.
    store.SetInt("c", 30);
    store.DeleteKey("c");
    store.SetInt("c", 31);  // deleted and written again in one frame: the last write wins
    EXPECT_FALSE(store.HasKey("b"));
  }
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(File()));
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("c"), 31);

    store.SetInt("before", 1);
    // Has to remove both "a", which is on disk, and "before", which is still pending.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    // Order matters: if the commit carried out the wipe after the pending writes, this key would
    // be lost.
    store.SetString("after", "kept");  // written after DeleteAll in the same frame
    store.Commit();
  }
  KeyValueStore store;
  ASSERT_TRUE(store.Open(File()));
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_FALSE(store.HasKey("before"));
  EXPECT_EQ(store.GetString("after"), "kept");
}

TEST_F(KeyValueStoreTest, WritesReachTheDiskOnlyOnCommit) {
  // Opens a second store for each question, so the answer comes from the file and not from the
  // pending changes of the store under test.
  auto onDisk = [&](const char* key) {
    KeyValueStore reader;
    EXPECT_TRUE(reader.Open(File()));
    return reader.HasKey(key);
  };
  // Held by pointer so that the test can choose the moment the destructor runs.
  auto store = std::make_unique<KeyValueStore>();
  ASSERT_TRUE(store->Open(File()));
  store->SetInt("level", 12);
  EXPECT_EQ(store->GetInt("level"), 12) << "reads see the write at once";
  EXPECT_TRUE(store->HasPendingChanges());
  EXPECT_FALSE(onDisk("level"));
  store->Commit();
  EXPECT_FALSE(store->HasPendingChanges());
  EXPECT_TRUE(onDisk("level"));

  store->DeleteKey("level");
  store->SetString("unsaved", "x");
  // An uncommitted delete is as invisible to other readers as an uncommitted write.
  EXPECT_TRUE(onDisk("level"));
  EXPECT_FALSE(onDisk("unsaved"));
  store->Save();
  EXPECT_FALSE(onDisk("level"));
  EXPECT_TRUE(onDisk("unsaved"));

  store->SetInt("at_exit", 1);
  EXPECT_FALSE(onDisk("at_exit"));
  store.reset();  // the destructor commits
  EXPECT_TRUE(onDisk("at_exit"));
}

TEST_F(KeyValueStoreTest, FailedCommitKeepsItsChangesForTheNextOne) {
  KeyValueStore store;
  ASSERT_TRUE(store.Open(File()));
  store.SetInt("kept", 7);

  // Another connection holds the write lock, so this commit cannot happen.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock right away; a plain BEGIN would wait until its first write and
  // block nobody.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Log::ClearHistory();
  store.Commit();
  EXPECT_TRUE(Log::HistoryContains("commit to " + File().string() + " failed"));
  EXPECT_TRUE(store.HasPendingChanges());
  EXPECT_EQ(store.GetInt("kept"), 7);
  store.SetInt("later", 8);  // more writes while the disk is unavailable
  store.Commit();
  EXPECT_TRUE(store.HasPendingChanges());

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  // One commit must now write both "kept", from the first failed attempt, and "later", added after
  // it.
  store.Commit();
  EXPECT_FALSE(store.HasPendingChanges());

  KeyValueStore reader;
  ASSERT_TRUE(reader.Open(File()));
  EXPECT_EQ(reader.GetInt("kept"), 7);
  EXPECT_EQ(reader.GetInt("later"), 8);
}

TEST_F(KeyValueStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  std::mt19937 random(7);
  std::string garbage(8192, '\0');
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  for (char& c : garbage) c = static_cast<char>(random());

  struct Case {
    const char* name;
    std::function<void()> damage;
  };
  const Case cases[] = {
      {"garbage bytes", [&] { std::ofstream(File(), std::ios::binary) << garbage; }},
      {"text file", [&] { std::ofstream(File()) << "coins=5\nvolume=0.5\n"; }},
      {"store with overwritten pages",
       [&] {
         {
           KeyValueStore store;
           ASSERT_TRUE(store.Open(File()));
           for (int i = 0; i < 3000; ++i) store.SetString("key" + std::to_string(i), std::string(40, 'v'));
         }
         // The values alone take 3000 * 40 = 120000 bytes, far above the 20480 asked for here.
         // This makes sure the data has reached the main file and that the overwrite below lands
         // inside it.
         ASSERT_GT(fs::file_size(File()), 5 * 4096u);
         // Opening with both in and out keeps the content; out alone would empty the file.
         std::fstream f(File(), std::ios::binary | std::ios::in | std::ios::out);
         // Overwrites bytes 8192 to 16383 and leaves the start intact, so the file still has a
         // valid SQLite header and the damage lies deeper inside.
         f.seekp(2 * 4096);
         f << std::string(2 * 4096, '\xAB');
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts every case in an empty folder, so the count of copies below is not raised by the case
    // before.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.damage();
    // Must be read before Open, which moves the damaged file away.
    const std::string before = ReadBytes(File());
    Log::ClearHistory();
    {
      KeyValueStore store;
      ASSERT_TRUE(store.Open(File()));
      EXPECT_FALSE(store.HasKey("key1"));
      store.SetInt("fresh", 1);
    }
    auto history = Log::History();
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history[0].type, engine::LogType::Error);
    EXPECT_NE(history[0].text.find(File().string()), std::string::npos) << history[0].text;

    auto copies = CorruptCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadBytes(copies[0]), before) << "the damaged file is kept as it was";

    KeyValueStore store;
    ASSERT_TRUE(store.Open(File()));
    EXPECT_EQ(store.GetInt("fresh"), 1);
  }
}

TEST_F(KeyValueStoreTest, WorksInMemoryWhenNoFileCanBeOpened) {
  // A regular file stands where the first path needs a folder, and a folder where the second needs
  // a file, so neither can be opened.
  std::ofstream(dir_ / "a_file") << "x";
  fs::create_directories(dir_ / "a_folder.db");
  const fs::path paths[] = {dir_ / "a_file" / "prefs.db", dir_ / "a_folder.db"};
  for (const fs::path& path : paths) {
    SCOPED_TRACE(path.string());
    Log::ClearHistory();
    KeyValueStore store;
    EXPECT_FALSE(store.Open(path));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(Log::HistoryContains(path.string()));
    store.SetInt("coins", 3);
    store.Commit();
    EXPECT_EQ(store.GetInt("coins"), 3);
    // Without a file a commit must still clear the pending changes, or they would pile up for as
    // long as the program runs.
    EXPECT_FALSE(store.HasPendingChanges());
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "a_folder.db")) << "a folder is not a damaged store";
  EXPECT_TRUE(CorruptCopies().empty());
}

TEST_F(KeyValueStoreTest, DefaultStoreCanBeSwapped) {
  KeyValueStore& builtIn = KeyValueStore::Default();
  {
    KeyValueStore mine;
    KeyValueStore::SetDefault(&mine);
    EXPECT_EQ(&KeyValueStore::Default(), &mine);
    // The store was never opened, so this also relies on it working in memory.
    KeyValueStore::Default().SetInt("x", 1);
    EXPECT_EQ(mine.GetInt("x"), 1);
  }  // a store that goes away stops being the default
  EXPECT_EQ(&KeyValueStore::Default(), &builtIn);
  KeyValueStore other;
  KeyValueStore::SetDefault(&other);
  // Null selects the built-in store again, although the other one is still alive.
  KeyValueStore::SetDefault(nullptr);
  EXPECT_EQ(&KeyValueStore::Default(), &builtIn);
}

}  // namespace
