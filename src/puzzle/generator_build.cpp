// The crossword half of the dictionary owner: the index by character position and the random draws.
#include <algorithm>

#include "engine/core/random.hpp"
#include "player/gameplay_constants.hpp"
#include "puzzle/generator.hpp"
#include "puzzle/idiom_text.hpp"

void Generator::Start() {
  if (!board) board = std::make_unique<Board>(this);
}

void Generator::PreProcess() {
  for (auto& byChar : wordsByIndex) byChar.clear();
  for (const Word& word : wordsList) {
    std::vector<std::string> letters = IdiomText::SplitChars(word.word);
    // Positions beyond the index's ten slots are left out. A word "ABCD" with id 7 adds 7 to the
    // lists for A at position 0, B at 1, C at 2 and D at 3.
    const size_t positions = std::min(letters.size(), wordsByIndex.size());
    for (size_t k = 0; k < positions; ++k) wordsByIndex[k][letters[k]].push_back(word.id);
  }
}

const Word* Generator::RandomWord(int wordscount) const {
  int size = static_cast<int>(wordsList.size());
  if (size == 0) return nullptr;
  // The clamp keeps the draw inside the list: a CommonUse of 500 with 300 words gives 300, and a
  // CommonUse of 0 gives 1.
  int range = wordscount < 8 ? std::clamp(GameplayConstants::CommonUse, 1, size) : size;
  return &wordsList[static_cast<size_t>(engine::Random::Range(0, range))];
}

const Word* Generator::GetPossibleWord(const PossibleWord& possibleWord) const {
  if (possibleWord.startCharIndex < 0 ||
      static_cast<size_t>(possibleWord.startCharIndex) >= wordsByIndex.size())
    return nullptr;
  const auto& byChar = wordsByIndex[static_cast<size_t>(possibleWord.startCharIndex)];
  auto it = byChar.find(possibleWord.c);
  if (it == byChar.end() || it->second.empty()) return nullptr;
  int id = it->second[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(it->second.size())))];
  return GetWord(id);
}

std::vector<std::shared_ptr<WordChar>> Generator::GetCharList(int count, int levelId) {
  // May run before Start, which keeps a board that already exists. The returned vector is a copy,
  // but its characters are shared with the board.
  if (!board) board = std::make_unique<Board>(this);
  board->generate(count, levelId);
  return board->charsList;
}

std::vector<Word>& Generator::GetWords() {
  if (!board) board = std::make_unique<Board>(this);
  // Hands out the board's own list, so changes made by the caller reach the board.
  return board->words;
}
