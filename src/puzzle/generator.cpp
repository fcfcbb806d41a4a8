/*
 * Loads the idiom dictionary when the component awakes and answers lookups by idiom id.
 * LoadDictionary fills wordsList in entry order and then has PreProcess index it by character
 * position.
 */
#include "puzzle/generator.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/resources/resources.hpp"
#include "puzzle/idiom_text.hpp"

Generator* Generator::Instance = nullptr;

void Generator::Awake() {
  if (Instance && Instance != this && !Instance->isDestroyed())
    engine::Log::Warning("Generator: a second Generator awoke; it replaces the first as Generator::Instance");
  Instance = this;
  LoadDictionary();
}

void Generator::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

bool Generator::LoadDictionary(std::string_view path) {
  wordsList.clear();
  idioms = {};
  auto text = engine::Resources::LoadText(path);
  if (!text) {
    engine::Log::Errorf("Generator: the idiom dictionary '{}' is missing; no level can be played", path);
    // Run on the failure path too, so the index holds no ids of a former dictionary once the list
    // is empty.
    PreProcess();
    return false;
  }
  bool ok = engine::FromJsonText(*text, idioms, path);
  if (!ok) engine::Log::Errorf("Generator: the idiom dictionary '{}' could not be read completely", path);
  wordsList.reserve(idioms.idioms.size());
  for (size_t i = 0; i < idioms.idioms.size(); ++i) {
    const std::string& word = idioms.idioms[i].word;
    size_t count = IdiomText::CharCount(word);
    if (count != 4)
      engine::Log::Warningf(
          "Generator: '{}' entry {} \"{}\" has {} characters instead of four; kept as it is", path, i, word,
          count);
    // The id is the position in the list, which lets GetWord index directly. Dropping a malformed
    // entry would shift the ids of all later words.
    wordsList.push_back(Word{static_cast<int>(i), word, {}});
  }
  PreProcess();
  return ok;
}

const Word* Generator::GetWord(int id) const {
  if (id < 0 || static_cast<size_t>(id) >= wordsList.size()) return nullptr;
  return &wordsList[static_cast<size_t>(id)];
}
