#pragma once
// The owner of the idiom dictionary for the whole run: when it is created it reads the resource
// "idioms" into `idioms` (the parsed entries) and `wordsList` (one Word per entry, id = its position).
// Level files, the palace exam and the explanations all index these lists by idiom id.
//
// An entry whose word is not four characters long is reported with its position and kept as it is.
//
// It also builds crosswords of idioms at random (Board): `wordsByIndex` finds the words that have a given
// character at a given position without scanning the dictionary.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "puzzle/board.hpp"
#include "puzzle/possible_word.hpp"
#include "puzzle/temp_idioms.hpp"
#include "puzzle/word.hpp"

class Generator : public engine::ComponentT<Generator> {
 public:
  static constexpr const char* kDictionaryPath = "idioms";

  // The Generator of the running scene; null before its Awake and after its destruction.
  static Generator* Instance;

  Generator() = default;

  void Awake() override;
  // Creates the crossword board.
  void Start() override;
  void OnDestroy() override;

  // Reads a dictionary resource, replacing the lists. False when it is missing or cannot be read (the
  // lists then hold what could be read: nothing, or the entries that fitted).
  bool LoadDictionary(std::string_view path = kDictionaryPath);
  // The word of an idiom id, or null for an id outside the dictionary.
  const Word* GetWord(int id) const;
  // Whether any idiom was read: without one no level and no exam question can be shown.
  bool HasDictionary() const { return !wordsList.empty(); }

  // Builds `wordsByIndex` from `wordsList`; LoadDictionary runs it.
  void PreProcess();
  // A uniformly random word: among the first GameplayConstants::CommonUse words while wordscount < 8,
  // else among all. Null for an empty dictionary.
  const Word* RandomWord(int wordscount) const;
  // A uniformly random word with the character c at position startCharIndex, or null when there is none.
  const Word* GetPossibleWord(const PossibleWord& possibleWord) const;
  // Builds a crossword of `count` words on `board` (made when missing) and returns its characters in
  // placement order.
  std::vector<std::shared_ptr<WordChar>> GetCharList(int count, int levelId);
  // The words of the last crossword, in placement order.
  std::vector<Word>& GetWords();

  std::vector<Word> wordsList;
  TempIdioms idioms;
  // Entry k: for each character, the ids of the words that have it at position k (0-based).
  std::array<std::unordered_map<std::string, std::vector<int>>, 10> wordsByIndex;
  std::unique_ptr<Board> board;
};
