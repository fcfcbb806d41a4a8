// The store on a small or full disk: a SQLite VFS that refuses writes past a quota (what a full disk
// answers), and a real tmpfs of 256 KB when the test may mount one. Progress written every frame must
// survive: on a small disk every commit lands, on a full one the changes wait in memory, merged, the
// listener hears it once, and everything is written when space returns.
#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/store/kv_store.hpp"
#include "quota_vfs.hpp"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

constexpr int kFramesPerLevel = 20;

// What a frame of play writes: the frame, a clock, and on every kFramesPerLevel-th frame a passed level
// (a key of its own, as the level records are) and the level reached.
void PlayFrame(KeyValueStore& s, int frame) {
  s.SetInt("frame", frame);
  s.SetFloat("playTime", static_cast<float>(frame) / 60.f);
  if (frame % kFramesPerLevel == 0) {
    int level = frame / kFramesPerLevel;
    s.SetString(fmt::format("level_{}", level), fmt::format("passed at frame {}", frame));
    s.SetInt("num_Level_Id", level);
  }
}

// Empty when the store on disk holds every frame and level up to `frames`, else what is missing.
std::string CheckSaved(const fs::path& file, int frames) {
  KeyValueStore store;
  if (!store.Open(file)) return "the store does not open";
  if (store.GetInt("frame") != frames)
    return fmt::format("frame {} instead of {}", store.GetInt("frame"), frames);
  int levels = frames / kFramesPerLevel;
  if (store.GetInt("num_Level_Id") != levels)
    return fmt::format("level {} instead of {}", store.GetInt("num_Level_Id"), levels);
  for (int level = 1; level <= levels; ++level)
    if (!store.HasKey(fmt::format("level_{}", level))) return fmt::format("level_{} is missing", level);
  return {};
}

struct Notices : KeyValueStore::SaveListener {
  int failed = 0, resumed = 0;
  void OnSavingFailed(const std::string&) override { ++failed; }
  void OnSavingResumed() override { ++resumed; }
};

class FullDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kv_full_disk_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::Log::SetConsoleLevel(engine::LogType::Error);
    engine::Log::SetHistoryLimit(5000);
    engine::Log::ClearHistory();
  }
  void TearDown() override {
    fs::remove_all(dir_);
    engine::Log::SetConsoleLevel(engine::LogType::Information);
  }
  fs::path dir_;
};

// 64 KB hold the 8 KB of data many times over, but not the write-ahead log SQLite lets grow to 4 MB.
TEST_F(FullDiskTest, ASmallDiskKeepsEveryFrame) {
  test::QuotaVfs disk(64 * 1024);
  const fs::path file = dir_ / "prefs.db";
  const int frames = 60 * kFramesPerLevel;
  {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    Notices notices;
    store.SetSaveListener(&notices);
    for (int frame = 1; frame <= frames; ++frame) {
      PlayFrame(store, frame);
      store.Commit();
      ASSERT_FALSE(store.HasPendingChanges()) << "frame " << frame << " was not written";
    }
    EXPECT_EQ(notices.failed, 0);
    EXPECT_GT(disk.refusedWrites(), 0) << "the disk did fill up on the way";
    store.SetSaveListener(nullptr);
  }
  disk.Unlimited();
  EXPECT_EQ(CheckSaved(file, frames), "");
}

TEST_F(FullDiskTest, AFullDiskIsToldOnceAndEverythingIsWrittenWhenSpaceReturns) {
  test::QuotaVfs disk(1 << 30);
  const fs::path file = dir_ / "prefs.db";
  KeyValueStore store;
  ASSERT_TRUE(store.Open(file));
  Notices notices;
  store.SetSaveListener(&notices);
  int frame = 0;
  while (frame < 10 * kFramesPerLevel) {
    PlayFrame(store, ++frame);
    store.Commit();
  }
  ASSERT_FALSE(store.HasPendingChanges());

  disk.SetQuota(0);  // not one more byte: only what the files already hold can be rewritten
  while (frame < 40 * kFramesPerLevel) {
    PlayFrame(store, ++frame);
    store.Commit();
  }
  EXPECT_TRUE(store.SavingFails());
  EXPECT_EQ(notices.failed, 1) << "told once, not at every frame";
  EXPECT_EQ(notices.resumed, 0);
  // Merged by key: frame, playTime, num_Level_Id and the 30 new levels, not 600 frames of changes.
  EXPECT_EQ(store.PendingChanges(), 3u + 30u);
  EXPECT_LE(engine::Log::History().size(), 10u) << "the failures are not logged at every frame";

  disk.Unlimited();  // space returns
  PlayFrame(store, ++frame);
  store.Commit();
  EXPECT_FALSE(store.HasPendingChanges()) << "the next commit writes everything";
  EXPECT_FALSE(store.SavingFails());
  EXPECT_EQ(notices.resumed, 1);
  store.SetSaveListener(nullptr);
  store.Close();
  EXPECT_EQ(CheckSaved(file, frame), "");
}

// The same on a real 256 KB tmpfs, in a child with a mount namespace of its own (skipped where the
// test may not mount): long play, then the disk filled by another file, then that file removed.
std::string PlayOnTmpfs(const fs::path& mountPoint) {
  const fs::path file = mountPoint / "prefs.db";
  KeyValueStore store;
  if (!store.Open(file)) return "the store does not open on the tmpfs";
  Notices notices;
  store.SetSaveListener(&notices);
  int frame = 0;
  while (frame < 60 * kFramesPerLevel) {
    PlayFrame(store, ++frame);
    store.Commit();
    if (store.HasPendingChanges()) return fmt::format("frame {} was not written", frame);
  }
  // Another program fills the disk, and takes whatever the store frees too.
  int filler = open((mountPoint / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (filler < 0) return "cannot create the filler";
  auto fillUp = [filler] {
    static const std::string block(4096, 'f');
    for (size_t size : {size_t{4096}, size_t{512}, size_t{1}})
      while (write(filler, block.data(), size) == static_cast<ssize_t>(size)) {
      }
  };
  // The store keeps saving within the space its own files hold, so the play now needs more: each level
  // keeps a replay of 16 KB.
  while (frame < 70 * kFramesPerLevel) {
    fillUp();
    PlayFrame(store, ++frame);
    if (frame % kFramesPerLevel == 0)
      store.SetString(fmt::format("replay_{}", frame / kFramesPerLevel), std::string(16384, 'r'));
    store.Commit();
  }
  close(filler);
  if (!store.HasPendingChanges()) return "the full disk took every frame";
  if (notices.failed != 1) return fmt::format("{} notices of the full disk instead of one", notices.failed);
  fs::remove(mountPoint / "filler");
  PlayFrame(store, ++frame);
  store.Commit();
  if (store.HasPendingChanges()) return "nothing was written once space returned";
  if (notices.resumed != 1) return "no notice that saving works again";
  store.SetSaveListener(nullptr);
  store.Close();
  std::string problem = CheckSaved(file, frame);
  if (!problem.empty()) return problem;
  KeyValueStore reopened;
  if (!reopened.Open(file)) return "the store does not open again";
  for (int level = 61; level <= 70; ++level)
    if (reopened.GetString(fmt::format("replay_{}", level)).size() != 16384)
      return fmt::format("the replay of level {} is missing", level);
  return {};
}

TEST_F(FullDiskTest, ARealSmallTmpfsKeepsEveryLevelOnceSpaceReturns) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    auto say = [&](const std::string& text, int code) {
      if (!text.empty() && write(report[1], text.data(), text.size()) < 0) _exit(3);
      _exit(code);
    };
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=256k") != 0)
      say(std::string("cannot mount a tmpfs: ") + std::strerror(errno), 77);
    std::string problem = PlayOnTmpfs(dir_);
    say(problem, problem.empty() ? 0 : 1);
  }
  close(report[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = read(report[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died: " << text;
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << text;
  EXPECT_EQ(WEXITSTATUS(status), 0) << text;
}

}  // namespace
