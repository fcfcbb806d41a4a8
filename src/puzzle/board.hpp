#pragma once
// The crossword generator's board: an unbounded integer plane on which words of four characters are laid
// crosswise. Each new word crosses one character of a word already placed and keeps clear of every other
// word: no character of it touches another word side by side, only its crossing character is shared.
//
// Positions are keyed "x#y" in decimal (3#-1). Characters keep the direction of the word that put them
// there until a second word crosses them (CROSS); a crossing character is never an anchor again.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "puzzle/possible_word.hpp"
#include "puzzle/word.hpp"
#include "puzzle/word_char.hpp"

class Generator;

// Looks positions up by their text key without building a string for each look-up.
struct BoardKeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

class Board {
 public:
  // Random anchors tried for one new word before giving up, and words drawn per way of crossing it.
  static constexpr int kAnchorPicks = 1000;
  static constexpr int kDrawsPerPossibleWord = 10;

  explicit Board(Generator* generator) : _generator(generator) {}

  // Builds a crossword of `count` words (levelId is not used). Fewer than two words: nothing is placed.
  // A step that finds no crossing adds nothing, so the board may end with fewer words than asked.
  void generate(int count, int levelId);
  // Places the first word at (0, 0) on an empty board, then one word crossing a random anchor.
  void GenerateOne();
  // The ways a new word can cross `anchor` perpendicular to its word (startCharIndex 3, 2, 1, 0 in that
  // order, each only when all four positions are clear around); none for a crossing.
  std::vector<PossibleWord> FindPossibleWords(const WordChar& anchor) const;
  // The excluded position is always clear; any other is clear when its four neighbours are empty (the
  // excluded position counting as empty). The position itself is not looked at.
  bool IsClearAroundPosition(int x, int y, int excludeX, int excludeY) const;
  // Lays `word` with its character `charIndex` at (x, y): across an existing character perpendicular to
  // its word, on an empty board along x or y at random. The shared character becomes CROSS.
  void SetWord(const Word& word, int x, int y, int charIndex);

  // Whether the dictionary word `id` is already on the board.
  bool Contains(int id) const;
  // The character at a position, or null.
  WordChar* At(int x, int y) const;
  static std::string Key(int x, int y);

  std::vector<Word> words;
  std::unordered_map<std::string, std::shared_ptr<WordChar>, BoardKeyHash, std::equal_to<>> chars;
  std::vector<std::shared_ptr<WordChar>> charsList;
  Generator* _generator = nullptr;
  int wordscount = 0;
};
