// Kills a process that is writing to the store at random moments and checks that every time the file
// holds exactly the writes of a whole number of frames, and that a finished commit is never lost.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <variant>

#include "engine/core/log.hpp"
#include "engine/store/kv_store.hpp"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KV_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KV_SANITIZED 1
#endif
#endif

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

#ifdef KV_SANITIZED
// Sanitizer builds run 100 rounds instead of 250. The last check of the test scales with this
// number, as it asks for more frames than kills.
constexpr int kKills = 100;
#else
constexpr int kKills = 250;
#endif
// Keeps the running sum below this value, so it always fits an int; the addition itself is done in
// 64 bits.
constexpr int kSumModulus = 1000000007;

// What a frame of the game writes. Runs against the real store in the child and against a plain model
// in the parent.
template <typename Store>
void PlayFrame(Store& s, int i) {
  s.SetInt("frame", i);
  s.SetString(fmt::format("k{}", i % 50), std::to_string(i));
  // The sum is read back from the store, so it depends on every earlier frame: after frames 1, 2
  // and 3 it must be 6. A frame skipped or applied twice stays visible in all later rounds.
  s.SetInt("sum", static_cast<int>((static_cast<int64_t>(s.GetInt("sum", 0)) + i) % kSumModulus));
  s.SetFloat("half", static_cast<float>(i) * 0.5f);
  // Frame 10 writes k10 and deletes k1. Frame 500 writes k0 and deletes it again at once, so a set
  // and a delete of one key also meet in a single commit.
  if (i % 10 == 0) s.DeleteKey(fmt::format("k{}", (i / 10) % 50));
  if (i % 3 == 0) s.SetString("long", std::string(3000 + i % 5000, static_cast<char>('a' + i % 26)));
}

// Has the same method names as the store, so that PlayFrame compiles against both. GetInt throws
// if the key holds another type, which cannot happen here because "sum" is only ever set as an
// int.
struct Model {
  std::map<std::string, std::variant<int, float, std::string>> values;
  void SetInt(const std::string& k, int v) { values[k] = v; }
  void SetFloat(const std::string& k, float v) { values[k] = v; }
  void SetString(const std::string& k, const std::string& v) { values[k] = v; }
  void DeleteKey(const std::string& k) { values.erase(k); }
  int GetInt(const std::string& k, int def) const {
    auto it = values.find(k);
    return it == values.end() ? def : std::get<int>(it->second);
  }
};

// Lists every key PlayFrame can touch, including those deleted by now, so the comparison also
// notices a key that should be gone.
std::vector<std::string> AllKeys() {
  std::vector<std::string> keys = {"frame", "sum", "half", "long"};
  for (int j = 0; j < 50; ++j) keys.push_back(fmt::format("k{}", j));
  return keys;
}

// The child: continue the game from the frame on disk, report each finished commit, never stop.
[[noreturn]] void RunChild(const fs::path& file, int reportFd) {
  KeyValueStore store;
  // Each way to stop has its own exit code, which the parent prints. _exit leaves without running
  // destructors or the exit handlers inherited from the test process.
  if (!store.Open(file)) _exit(3);
  int start = store.GetInt("frame", 0);
  if (write(reportFd, &start, sizeof start) != sizeof start) _exit(4);  // ready: committing starts now
  for (int i = start + 1; i < start + 10000000; ++i) {
    PlayFrame(store, i);
    store.Commit();
    // Changes still pending mean the commit failed, and such a frame must not be reported as
    // finished.
    if (store.HasPendingChanges()) _exit(5);
    if (write(reportFd, &i, sizeof i) != sizeof i) _exit(6);
  }
  _exit(7);
}

TEST(KeyValueStoreCrashTest, KilledWriterAlwaysLeavesAWholeNumberOfFrames) {
  const fs::path dir = fs::temp_directory_path() / fmt::format("kv_store_crash-{}", getpid());
  fs::remove_all(dir);
  const fs::path file = dir / "prefs.db";
  std::mt19937 random(20240607);
  std::uniform_int_distribution<int> sleepMicros(0, 5000);
  const std::vector<std::string> keys = AllKeys();

  Model model;  // the expected content after frame modelFrame
  int modelFrame = 0;
  int lastFrame = 0;
  int killsWithLostFrame = 0;
  engine::Log::ClearHistory();

  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(fmt::format("kill {}", kill));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunChild(file, fds[1]);
    }
    // The parent must drop its own write end, or the loop that drains the pipe would never see its
    // end and would block.
    close(fds[1]);
    int start = -1;
    ASSERT_EQ(read(fds[0], &start, sizeof start), static_cast<ssize_t>(sizeof start))
        << "child never got ready";
    EXPECT_EQ(start, lastFrame) << "the child resumed from another frame than the one last seen";
    std::this_thread::sleep_for(std::chrono::microseconds(sleepMicros(random)));
    // The loop variable hides the system call of the same name, hence the leading colons.
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped by itself, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    int acknowledged = start;
    // Numbers already in the pipe outlive the child, so the last one read is the last commit it
    // reported. With none, the start frame stands.
    for (int frame; read(fds[0], &frame, sizeof frame) == static_cast<ssize_t>(sizeof frame);)
      acknowledged = frame;
    close(fds[0]);

    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    const int frame = store.GetInt("frame", 0);
    // A finished commit survives the kill; the commit in flight may or may not have landed.
    ASSERT_TRUE(frame == acknowledged || frame == acknowledged + 1)
        << "on disk: frame " << frame << ", last finished commit: frame " << acknowledged;
    // One frame more than reported means that the kill came after the commit landed but before its
    // number was written.
    if (frame != acknowledged) ++killsWithLostFrame;

    while (modelFrame < frame) PlayFrame(model, ++modelFrame);
    for (const std::string& key : keys) {
      auto it = model.values.find(key);
      if (it == model.values.end()) {
        EXPECT_FALSE(store.HasKey(key)) << key << " should be absent after frame " << frame;
      } else if (auto* i = std::get_if<int>(&it->second)) {
        // The defaults here and below are values PlayFrame never writes, so a missing key cannot
        // pass as a match.
        EXPECT_EQ(store.GetInt(key, INT_MIN), *i) << key << " after frame " << frame;
      } else if (auto* f = std::get_if<float>(&it->second)) {
        EXPECT_EQ(store.GetFloat(key, -1.0f), *f) << key << " after frame " << frame;
      } else {
        EXPECT_EQ(store.GetString(key, "<missing>"), std::get<std::string>(it->second))
            << key << " after frame " << frame;
      }
    }
    if (HasFailure()) break;
    lastFrame = frame;
  }
  EXPECT_FALSE(engine::Log::HistoryContains("KeyValueStore")) << "no open or commit ever failed";
  EXPECT_GT(lastFrame, kKills) << "the children hardly wrote anything before being killed";
  std::printf("%d kills, %d frames written, %d kills fell between a commit and its report\n", kKills,
              lastFrame, killsWithLostFrame);
  fs::remove_all(dir);
}

}  // namespace
