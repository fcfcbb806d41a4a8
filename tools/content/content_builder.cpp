/*
 * Reads the four authored sources into memory, then writes the dictionary and loads it back, so
 * the generator works on the same entries and ids the finished folder holds. Levels, exams and the
 * plain text files follow, and the folder check runs last if asked for. Two pieces of global state
 * matter: the resource root, swapped briefly for the reload, and the random state, seeded before
 * each level and again before the exams. The first failure ends the build with its message, and
 * files written before it stay on disk.
 */
#include "content/content_builder.hpp"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "content/content_check.hpp"
#include "content/content_source.hpp"
#include "content/exam_builder.hpp"
#include "content/level_builder.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/resources/resources.hpp"
#include "puzzle/generator.hpp"

namespace fs = std::filesystem;

namespace {

bool Write(const fs::path& file, const std::string& text, std::string& error) {
  std::error_code ec;
  // The result in ec is not looked at: if the folder could not be made, opening the file fails and
  // is reported below.
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing before the test flushes the buffer, so a disk that fills up at the last moment still
  // shows in the stream state.
  out.close();
  if (!out) {
    error = fmt::format("{}: cannot be written", file.string());
    return false;
  }
  return true;
}

std::string DictionaryJson(const TempIdioms& dictionary) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  // The array position becomes the idiom id, so the order of the source entries must be kept.
  for (const TempIdiom& e : dictionary.idioms)
    list.push_back({{"word", e.word}, {"pron", e.pron}, {"expl", e.expl}, {"source", e.source}});
  nlohmann::ordered_json doc;
  doc["idioms"] = std::move(list);
  return doc.dump(1) + "\n";
}

std::string LevelJson(const LevelData& level) {
  std::string text = "{\"idioms\": [";
  for (size_t i = 0; i < level.idioms.size(); ++i) {
    const LevelIdiomData& e = level.idioms[i];
    text += fmt::format("{}{{\"idiomId\": {}, \"grids\": [{}], \"selectedGrids\": [{}]}}", i ? ", " : "",
                        e.idiomId, fmt::join(e.grids, ", "), fmt::join(e.selectedGrids, ", "));
  }
  return text + "]}\n";
}

std::string LangJson(const std::vector<std::pair<std::string, std::string>>& items, bool english) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  // The key is the Chinese text itself, so the Chinese table maps each key to itself.
  for (const auto& [key, en] : items) list.push_back({{"key", key}, {"value", english ? en : key}});
  nlohmann::ordered_json doc;
  doc["fontPath"] = "";
  doc["items"] = std::move(list);
  return doc.dump(1) + "\n";
}

}  // namespace

// Every step on the 64-bit value is reversible and wraps by unsigned rules, so different pairs
// stay different until the last cast keeps the low 32 bits.
uint32_t ContentBuilder::LevelSeed(uint32_t seed, int level) {
  // splitmix-style mixing of the pair, so neighbouring levels start far apart.
  uint64_t z = (static_cast<uint64_t>(seed) << 32) ^ static_cast<uint32_t>(level);
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>(z ^ (z >> 31));
}

bool ContentBuilder::Build(const Options& options, std::string& error,
                           std::vector<ContentViolation>* violations) {
  const fs::path& in = options.contentDir;
  const fs::path& out = options.outDir;
  TempIdioms dictionary;
  std::vector<std::string> names;
  std::vector<std::pair<std::string, std::string>> translations;
  std::string fame;
  if (!ContentSource::ReadDictionary(in / "idioms.tsv", dictionary, error) ||
      !ContentSource::ReadNames(in / "names.txt", names, error) ||
      !ContentSource::ReadTranslations(in / "lang.tsv", translations, error) ||
      !ContentSource::ReadText(in / "fame.csv", fame, error))
    return false;

  if (!Write(out / "idioms.json", DictionaryJson(dictionary), error)) return false;
  // The generator reads the dictionary the way the game does.
  const fs::path previousRoot = engine::Resources::Root();
  engine::Resources::SetRoot(out);
  Generator generator;
  const bool loaded = generator.LoadDictionary(Generator::kDictionaryPath);
  // Restored before the result is tested, so a failed load does not leave the root pointing at the
  // output folder.
  engine::Resources::SetRoot(previousRoot);
  if (!loaded || generator.wordsList.empty()) {
    error = "the written dictionary could not be read back";
    return false;
  }

  LevelBuilder levels(generator);
  for (int n = 1; n <= options.levels; ++n) {
    engine::Random::InitState(LevelSeed(options.seed, n));
    LevelData level;
    if (!levels.Build(n, level)) {
      error = fmt::format("level {} could not be built", n);
      return false;
    }
    if (!Write(out / "Data/Level" / fmt::format("Level_{}.json", n), LevelJson(level), error)) return false;
  }

  // Levels start at 1, which leaves number 0 free for the exams; their draws do not depend on how
  // many levels were built.
  engine::Random::InitState(LevelSeed(options.seed, 0));
  if (!Write(out / "examsNew.json", ExamBuilder::ToJson(ExamBuilder::Build(dictionary)), error)) return false;
  if (!Write(out / "Data/Fame.csv", fame, error)) return false;
  std::string joined;
  for (size_t i = 0; i < names.size(); ++i) joined += (i ? "," : "") + names[i];
  if (!Write(out / "name.txt", joined, error)) return false;
  if (!Write(out / "Lang/cn.json", LangJson(translations, false), error) ||
      !Write(out / "Lang/en.json", LangJson(translations, true), error))
    return false;

  if (!options.check) return true;
  std::vector<ContentViolation> found = ContentCheck::CheckFolder(out, options.levels);
  // Handed over before the emptiness test, so the caller has the list when the build fails;
  // without the check it stays untouched.
  if (violations) *violations = found;
  if (!found.empty()) {
    error = fmt::format("the built content has {} faults", found.size());
    return false;
  }
  return true;
}
