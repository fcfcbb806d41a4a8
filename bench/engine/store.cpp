// The key-value store's costs on a real file: one busy frame's commit, and start-up with a full store.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/store/kv_store.hpp"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

// The process id keeps concurrent runs apart and the name keeps the benchmarks apart. Whatever an
// earlier run left under the same path is removed, so the store starts from no file.
fs::path FreshFolder(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("store_bench-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A frame that writes 100 values (half ints, half strings), then the end-of-frame commit.
void BM_CommitFrameOf100Writes(benchmark::State& state) {
  const fs::path dir = FreshFolder("commit");
  std::vector<std::string> keys;
  // The keys are built once, outside the timed loop, so only the values are formatted inside it.
  for (int i = 0; i < 100; ++i) keys.push_back("player.key_" + std::to_string(i));
  KeyValueStore store;
  if (!store.Open(dir / "prefs.db")) state.SkipWithError("cannot open the store");
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    // The frame number makes each value differ from the one before: key 0 gets 1, then 2, and key
    // 50 gets "value 150", then "value 250".
    for (int i = 0; i < 50; ++i) store.SetInt(keys[i], frame + i);
    for (int i = 50; i < 100; ++i) store.SetString(keys[i], "value " + std::to_string(frame * 100 + i));
    store.Commit();
  }
  // A commit that fails leaves its changes pending, so one look after the loop is enough to report
  // it.
  if (store.HasPendingChanges()) state.SkipWithError("commit failed");
  state.SetItemsProcessed(state.iterations() * 100);
  store.Close();
  fs::remove_all(dir);
}
BENCHMARK(BM_CommitFrameOf100Writes)->Unit(benchmark::kMicrosecond);

// Opening (and loading into memory) a store file that holds 10,000 keys.
void BM_Open10000Keys(benchmark::State& state) {
  const fs::path dir = FreshFolder("open");
  const fs::path file = dir / "prefs.db";
  {
    // This store lives only in this block and Commit is not called on it, so the keys have to be
    // in the file once it is destroyed; the timed loads below read that file.
    KeyValueStore store;
    if (!store.Open(file)) state.SkipWithError("cannot open the store");
    for (int i = 0; i < 10000; ++i) {
      std::string key = "level_" + std::to_string(i);
      // The three value types take turns: 3334 ints, 3333 floats and 3333 strings.
      switch (i % 3) {
        case 0:
          store.SetInt(key + ".stars", i % 4);
          break;
        case 1:
          store.SetFloat(key + ".time", static_cast<float>(i) * 0.25f);
          break;
        default:
          store.SetString(key + ".answer", "画龙点睛 一帆风顺 " + std::to_string(i));
          break;
      }
    }
  }
  for (auto _ : state) {
    auto store = std::make_unique<KeyValueStore>();
    bool opened = store->Open(file);
    benchmark::DoNotOptimize(opened);
    // The last key written: 9999 % 3 is 0, so it is an int under ".stars". Finding it shows that
    // the load reached the end of the data.
    if (!opened || !store->HasKey("level_9999.stars")) state.SkipWithError("the store did not load");
    state.PauseTiming();
    // Destroying the loaded store is kept out of the timing, which covers construction, opening
    // and the key check.
    store.reset();
    state.ResumeTiming();
  }
  state.counters["file_kB"] = static_cast<double>(fs::file_size(file)) / 1024.0;
  fs::remove_all(dir);
}
BENCHMARK(BM_Open10000Keys)->Unit(benchmark::kMillisecond);

}  // namespace

