/*
 * Grows a random crossword one word at a time. generate clears the board and calls GenerateOne,
 * which picks an anchor character, asks FindPossibleWords where a perpendicular word would fit,
 * lets the generator draw a word for such a place and has SetWord lay it. The containers words,
 * chars and charsList share the same WordChar objects, so a change to a character shows in all of
 * them.
 */
#include "puzzle/board.hpp"

#include <charconv>

#include "engine/core/random.hpp"
#include "player/gameplay_constants.hpp"
#include "puzzle/board_geometry.hpp"
#include "puzzle/generator.hpp"
#include "puzzle/idiom_text.hpp"

std::string Board::Key(int x, int y) {
  std::string key = std::to_string(x);
  key += '#';
  key += std::to_string(y);
  return key;
}

WordChar* Board::At(int x, int y) const {
  // Must produce the same text as Key, under which SetWord stores the characters. A 32-bit int
  // takes at most 11 characters, so two of them and the '#' need 23 of the 32.
  char key[32];
  char* end = std::to_chars(key, key + 12, x).ptr;
  *end++ = '#';
  end = std::to_chars(end, key + sizeof key, y).ptr;
  auto it = chars.find(std::string_view(key, static_cast<size_t>(end - key)));
  return it == chars.end() ? nullptr : it->second.get();
}

bool Board::Contains(int id) const {
  for (const Word& placed : words)
    if (placed.id == id) return true;
  return false;
}

void Board::generate(int count, int /*levelId*/) {
  words.clear();
  chars.clear();
  charsList.clear();
  wordscount = count;
  if (count < 2 || !_generator) return;
  // The first step places two words, every later one a single word: count - 1 steps in all, seeing
  // wordscount = count - 2, count - 3, ..., 0.
  wordscount = count - 2;
  bool more = true;
  // For count = 5 the steps see 3, 2, 1 and 0; the counter goes down after the test, so it ends at
  // -1.
  while (more) {
    GenerateOne();
    more = wordscount > 0;
    wordscount -= 1;
  }
}

void Board::GenerateOne() {
  if (!_generator || _generator->wordsList.empty()) return;
  if (words.empty()) {
    const Word* first = _generator->RandomWord(wordscount);
    // Redrawn while already placed: on an empty board the first draw always stands.
    while (first && Contains(first->id)) first = _generator->RandomWord(wordscount);
    if (!first) return;
    SetWord(*first, 0, 0, 0);
  }
  if (charsList.empty()) return;

  const WordChar* anchor = nullptr;
  std::vector<PossibleWord> possible;
  // A crossing or a hemmed-in character uses up a pick too. The first anchor with a possible place
  // is kept: if none of the draws below suits it, the step ends without a word and no other anchor
  // is tried.
  for (int pick = 0; pick < kAnchorPicks; ++pick) {
    const WordChar& candidate =
        *charsList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(charsList.size())))];
    if (candidate.direction == CharDirection::CROSS) continue;
    possible = FindPossibleWords(candidate);
    if (!possible.empty()) {
      anchor = &candidate;
      break;
    }
  }
  if (!anchor) return;
  const int x = anchor->x, y = anchor->y;
  for (const PossibleWord& way : possible) {
    for (int draw = 0; draw < kDrawsPerPossibleWord; ++draw) {
      const Word* word = _generator->GetPossibleWord(way);
      if (!word || Contains(word->id)) continue;
      // wordscount is the number of steps still to come, so the last eight steps (7 to 0) accept
      // just ids up to CommonUse. A rejected word costs one of the draws.
      if (wordscount <= 7 && word->id > GameplayConstants::CommonUse) continue;
      SetWord(*word, x, y, way.startCharIndex);
      return;
    }
  }
}

std::vector<PossibleWord> Board::FindPossibleWords(const WordChar& anchor) const {
  std::vector<PossibleWord> found;
  if (anchor.direction == CharDirection::CROSS) return found;
  // The new word runs perpendicular to the anchor's word.
  const bool alongY = anchor.direction == CharDirection::HORIZONTAL;
  // i is the offset of the new word's first character from the anchor, so the anchor is its
  // character -i. For a HORIZONTAL anchor at (2, 0), i = -1 tests (2, -1) to (2, 2) and gives
  // startCharIndex 1. SetWord must lay words in the same growing direction.
  for (int i = -3; i <= 0; ++i) {
    bool clear = true;
    for (int k = 0; k < 4 && clear; ++k) {
      int px = alongY ? anchor.x : anchor.x + i + k;
      int py = alongY ? anchor.y + i + k : anchor.y;
      clear = IsClearAroundPosition(px, py, anchor.x, anchor.y);
    }
    if (clear) found.push_back(PossibleWord{-i, anchor.c});
  }
  return found;
}

bool Board::IsClearAroundPosition(int x, int y, int excludeX, int excludeY) const {
  if (x == excludeX && y == excludeY) return true;
  // The four neighbours; the generator's board is unbounded, so they are not checked against the level
  // board's edges.
  for (BoardGeometry::Direction d : BoardGeometry::kDirections) {
    const BoardGeometry::Position p = BoardGeometry::Step({x, y}, d);
    if (p.x == excludeX && p.y == excludeY) continue;
    if (At(p.x, p.y)) return false;
  }
  return true;
}

void Board::SetWord(const Word& word, int x, int y, int charIndex) {
  bool alongX;
  if (const WordChar* at = At(x, y))
    alongX = at->direction != CharDirection::HORIZONTAL;
  else
    alongX = engine::Random::Range(0, 100) > 50;
  std::vector<std::string> letters = IdiomText::SplitChars(word.word);
  Word placed{word.id, word.word, {}};
  placed.chars.reserve(letters.size());
  std::shared_ptr<WordChar> shared;
  for (size_t k = 0; k < letters.size(); ++k) {
    const int offset = static_cast<int>(k) - charIndex;
    const int px = alongX ? x + offset : x;
    const int py = alongX ? y : y + offset;
    std::string key = Key(px, py);
    auto it = chars.find(key);
    if (it != chars.end()) {
      // The existing character is reused and its letter is not compared, so the caller must pass a
      // word that has this letter at charIndex.
      shared = it->second;
      placed.chars.push_back(it->second);
      continue;
    }
    auto made = std::make_shared<WordChar>(
        WordChar{letters[k], alongX ? CharDirection::HORIZONTAL : CharDirection::VERTICAL, px, py});
    chars.emplace(std::move(key), made);
    // A shared character is not added again, so charsList holds it once and a pass over the list
    // moves it once.
    charsList.push_back(made);
    placed.chars.push_back(std::move(made));
  }
  if (shared) shared->direction = CharDirection::CROSS;
  words.push_back(std::move(placed));
}
