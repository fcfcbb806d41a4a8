// Level files: the text of "Data/Level/Level_N" as the level loader reads it (JSON, then the record,
// then the playability check), and as the content checker judges it.
#include <string>
#include <vector>

#include "content/content_check.hpp"
#include "fuzz_support.hpp"
#include "puzzle/generator.hpp"
#include "puzzle/idiom_manager.hpp"
#include "puzzle/idiom_text.hpp"
#include "puzzle/level_data.hpp"
#include "puzzle/level_validator.hpp"

namespace {

// A small real dictionary (the most common idioms of the shipped one), so that level files refer to
// words that exist and the checks past the idiom ids are reached.
struct Fixture {
  fuzz::ResourceRoot root;
  Generator generator;
  ContentCheck::Dictionary dictionary;
  Fixture() {
    fuzz::QuietLog();
    const std::string text = fuzz::ReadFile(IDIOM_FUZZ_DIR "/data/idioms.json");
    root.Write("idioms.json", text);
    generator.LoadDictionary();
    std::vector<ContentViolation> ignored;
    dictionary = ContentCheck::CheckDictionary(text, "idioms", ignored);
    fuzz::Require(generator.wordsList.size() > 100, "the fuzz dictionary is read");
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  const std::string_view text = fuzz::AsText(data, size);

  std::vector<ContentViolation> violations;
  ContentCheck::CheckLevel(text, "Data/Level/Level_1", fixture.dictionary, violations);

  fixture.root.Write("Data/Level/Level_1.json", text);
  const std::vector<Word>& words = fixture.generator.wordsList;
  LevelData level;
  std::string problem;
  if (!IdiomManager::ReadLevelFile(1, words, level, problem)) {
    fuzz::Require(!problem.empty(), "a refused level says why");
    return 0;
  }
  // A level the loader lets through is shown cell by cell: every index the board makes of it must hold.
  fuzz::Require(!level.idioms.empty(), "a level has idioms");
  for (const LevelIdiomData& entry : level.idioms) {
    fuzz::Require(entry.idiomId >= 0 && static_cast<size_t>(entry.idiomId) < words.size(), "known idiom id");
    const auto chars = IdiomText::SplitChars(words[static_cast<size_t>(entry.idiomId)].word);
    fuzz::Require(chars.size() == entry.grids.size(), "a cell per character");
    fuzz::Require(entry.selectedGrids.size() >= entry.grids.size(), "a blank mark per cell");
    for (int cell : entry.grids)
      fuzz::Require(cell >= 0 && cell < IdiomManager::kPoolSize, "cell on the board");
  }
  return 0;
}
