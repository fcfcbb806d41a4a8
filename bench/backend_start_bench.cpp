// What the embedded backend adds to the game's start-up: starting it on a free loopback port over its
// SQLite file in the data folder (as a second start of the game finds it), and stopping it at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/online_backend.hpp"
#include "engine/core/log.hpp"

namespace {

namespace fs = std::filesystem;

void BM_StartEmbeddedBackend(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogType::Error);
  const fs::path dir = fs::temp_directory_path() / ("backend_start_bench_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  app::OnlineBackend::Start({}, dir);  // the first start of a new data folder creates the store
  for (auto _ : state) {
    auto backend = app::OnlineBackend::Start({}, dir);
    if (!backend->online()) state.SkipWithError("the embedded backend did not start");
    benchmark::DoNotOptimize(backend->embeddedPort());
    state.PauseTiming();
    backend.reset();  // stopping is part of quitting, not of starting
    state.ResumeTiming();
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_StartEmbeddedBackend)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
