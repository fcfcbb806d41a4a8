// The crossword generator: one 8-idiom crossword fitted onto the board (retries included), and the whole
// shipped content built from content/ (dictionary, 5489 levels, exam questions, tables, and the check).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "content/content_builder.hpp"
#include "content/content_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "puzzle/crossword_fit.hpp"
#include "puzzle/generator.hpp"

namespace {

namespace fs = std::filesystem;
const fs::path kContent = fs::path(IDIOM_SOURCE_DIR) / "content";

void EightWordCrossword(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogType::Error);
  engine::Log::SetHistoryLimit(0);
  TempIdioms dictionary;
  std::string error;
  // Without a dictionary there are no words to fit, so the benchmark ends here with the reader's
  // error.
  if (!ContentSource::ReadDictionary(kContent / "idioms.tsv", dictionary, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Generator generator;
  // A word's number is its index in the dictionary, so it leads back to the idiom it came from.
  for (size_t i = 0; i < dictionary.idioms.size(); ++i)
    generator.wordsList.push_back(Word{static_cast<int>(i), dictionary.idioms[i].word, {}});
  // Runs once, after the word list is complete and before the first fit, so its cost stays out of
  // the timing.
  generator.PreProcess();
  // The fixed seed is set on each call of this function, so every repetition starts from the same
  // random sequence.
  engine::Random::InitState(1);
  int64_t attempts = 0;
  for (auto _ : state) {
    int tries = 0;
    if (!CrosswordFit::Fit(generator, 8, 1, &tries)) state.SkipWithError("no crossword fitted");
    // Fit reports its tries through the pointer. Their sum is divided by the iterations below:
    // three fits taking 1, 2 and 3 tries show as 2 attempts.
    attempts += tries;
    benchmark::DoNotOptimize(generator.GetWords().data());
  }
  state.counters["attempts"] =
      benchmark::Counter(static_cast<double>(attempts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(EightWordCrossword)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void WholeContentBuild(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogType::Error);
  engine::Log::SetHistoryLimit(0);
  fs::path out = fs::temp_directory_path() / ("generator_bench_" + std::to_string(getpid()));
  ContentBuilder::Options options;
  options.contentDir = kContent;
  options.outDir = out;
  for (auto _ : state) {
    std::string error;
    if (!ContentBuilder::Build(options, error)) state.SkipWithError(error.c_str());
  }
  fs::remove_all(out);
}
// One iteration is one whole build. Each repetition calls the function again after the previous
// call has removed the output folder, so no build starts on the files of the one before.
BENCHMARK(WholeContentBuild)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
