// The crossword generator on the real dictionary and on small dictionaries built to show one fault.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "content/content_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "player/gameplay_constants.hpp"
#include "puzzle/crossword_fit.hpp"
#include "puzzle/generator.hpp"
#include "puzzle/idiom_text.hpp"

namespace {

class CrosswordGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleLevel(engine::LogType::Error);
    engine::Log::SetHistoryLimit(1000);
    engine::Log::ClearHistory();
    engine::Random::InitState(7);
    GameplayConstants::Reset();
  }
  void TearDown() override {
    GameplayConstants::Reset();
    engine::Log::SetConsoleLevel(engine::LogType::Information);
  }

  // A generator over these words (ids = positions), without a scene.
  void Use(const std::vector<std::string>& words) {
    generator.wordsList.clear();
    for (size_t i = 0; i < words.size(); ++i)
      generator.wordsList.push_back(Word{static_cast<int>(i), words[i], {}});
    generator.PreProcess();
  }
  void UseDictionary() {
    TempIdioms dictionary;
    std::string error;
    ASSERT_TRUE(ContentSource::ReadDictionary(std::string(IDIOM_SOURCE_DIR) + "/content/idioms.tsv",
                                              dictionary, error))
        << error;
    std::vector<std::string> words;
    for (const TempIdiom& e : dictionary.idioms) words.push_back(e.word);
    Use(words);
  }
  Board& board() { return *generator.board; }

  // Everything a built crossword must satisfy; returns the first fault found.
  static std::string Fault(const Board& b) {
    std::set<int> ids;
    std::map<const WordChar*, int> uses;
    for (const Word& w : b.words) {
      if (!ids.insert(w.id).second) return "word " + std::to_string(w.id) + " placed twice";
      if (w.chars.size() != 4) return "a word without four characters";
      std::vector<std::string> letters = IdiomText::SplitChars(w.word);
      const int dx = w.chars[1]->x - w.chars[0]->x, dy = w.chars[1]->y - w.chars[0]->y;
      if (std::abs(dx) + std::abs(dy) != 1 || dx < 0 || dy < 0)
        return w.word + " does not run along +x or +y";
      for (size_t k = 0; k < 4; ++k) {
        const WordChar& c = *w.chars[k];
        if (c.c != letters[k]) return w.word + " shows the wrong character";
        if (c.x != w.chars[0]->x + dx * static_cast<int>(k) ||
            c.y != w.chars[0]->y + dy * static_cast<int>(k))
          return w.word + " is not in one line";
        ++uses[&c];
      }
    }
    if (b.chars.size() != b.charsList.size()) return "chars and charsList disagree";
    for (const auto& c : b.charsList) {
      if (b.At(c->x, c->y) != c.get()) return "a character is not at its key";
      const int n = uses[c.get()];
      if ((n == 2) != (c->direction == CharDirection::CROSS) || n < 1 || n > 2)
        return "a character in " + std::to_string(n) + " words has the wrong direction";
      // Side by side only with a character of a common word.
      const int around[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (const auto& d : around) {
        const WordChar* next = b.At(c->x + d[0], c->y + d[1]);
        if (!next) continue;
        bool together = false;
        for (const Word& w : b.words) {
          bool hasA = false, hasB = false;
          for (const auto& wc : w.chars) {
            hasA = hasA || wc.get() == c.get();
            hasB = hasB || wc.get() == next;
          }
          together = together || (hasA && hasB);
        }
        if (!together) return "two words touch side by side at " + Board::Key(c->x, c->y);
      }
    }
    return {};
  }

  Generator generator;
};

TEST_F(CrosswordGeneratorTest, TheIndexListsEveryWordUnderEachOfItsCharactersAndDrawsStayInRange) {
  Use({"一心一意", "心想事成", "三心二意", "万事如意"});
  EXPECT_EQ(generator.wordsByIndex[0]["一"], (std::vector<int>{0}));
  EXPECT_EQ(generator.wordsByIndex[1]["心"], (std::vector<int>{0, 2}));
  EXPECT_EQ(generator.wordsByIndex[3]["意"], (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(generator.wordsByIndex[2]["一"], (std::vector<int>{0}));
  size_t total = 0;
  for (const auto& byChar : generator.wordsByIndex)
    for (const auto& [c, ids] : byChar) total += ids.size();
  EXPECT_EQ(total, 16u);
  EXPECT_EQ(generator.GetPossibleWord({1, "想"})->id, 1);
  EXPECT_EQ(generator.GetPossibleWord({0, "想"}), nullptr);
  EXPECT_EQ(generator.GetPossibleWord({12, "心"}), nullptr);

  UseDictionary();
  GameplayConstants::CommonUse = 20;
  std::set<int> small, all;
  for (int i = 0; i < 400; ++i) {
    small.insert(generator.RandomWord(7)->id);
    all.insert(generator.RandomWord(8)->id);
  }
  EXPECT_LT(*small.rbegin(), 20);
  EXPECT_GT(*all.rbegin(), 20);
}

TEST_F(CrosswordGeneratorTest, NoneOrOneWordPlacesNothingAndTwoWordsPlaceTheFirstAndTryOneCrossing) {
  UseDictionary();
  generator.GetCharList(3, 1);
  for (int count : {0, 1}) {
    EXPECT_TRUE(generator.GetCharList(count, 1).empty()) << count;
    EXPECT_TRUE(generator.GetWords().empty()) << count;
    EXPECT_TRUE(board().chars.empty()) << count;
  }
  // The crossing is tried once: usually it is found.
  int crossed = 0;
  for (int run = 0; run < 40; ++run) {
    size_t chars = generator.GetCharList(2, 1).size();
    size_t words = generator.GetWords().size();
    ASSERT_TRUE((words == 1 && chars == 4) || (words == 2 && chars == 7)) << words << " words, " << chars;
    crossed += words == 2;
    EXPECT_EQ(Fault(board()), "");
  }
  EXPECT_GT(crossed, 20);
  // No word shares a character with another: the first word stands alone.
  Use({"一二三四", "五六七八", "甲乙丙丁"});
  EXPECT_EQ(generator.GetCharList(2, 1).size(), 4u);
  EXPECT_EQ(generator.GetWords().size(), 1u);
}

TEST_F(CrosswordGeneratorTest, ManyCrosswordsNeverRepeatAWordNorLetTwoWordsTouchSideBySide) {
  UseDictionary();
  int complete = 0;
  for (int run = 0; run < 300; ++run) {
    generator.GetCharList(8 + run % 5, run);
    ASSERT_EQ(Fault(board()), "") << "run " << run;
    complete += board().words.size() == static_cast<size_t>(8 + run % 5);
  }
  EXPECT_GT(complete, 20);
  // A word that can only cross itself (every other word lacks its characters) is never placed twice.
  Use({"天天向上", "人人为我"});
  for (int run = 0; run < 20; ++run) {
    generator.GetCharList(4, 1);
    EXPECT_EQ(board().words.size(), 1u);
    EXPECT_EQ(Fault(board()), "");
  }
}

TEST_F(CrosswordGeneratorTest, UpToSevenWordsLeftOnlyCommonWordsAreUsed) {
  UseDictionary();
  GameplayConstants::CommonUse = 300;
  for (int run = 0; run < 100; ++run) {
    generator.GetCharList(9, run);  // wordscount runs 7 ... 0
    for (const Word& w : board().words) ASSERT_LE(w.id, 300) << w.word;
  }
  // With more words to place the whole dictionary is open.
  int rare = 0;
  for (int run = 0; run < 100; ++run) {
    generator.GetCharList(12, run);  // the first steps see wordscount 10, 9, 8
    for (const Word& w : board().words) rare += w.id > 300;
  }
  EXPECT_GT(rare, 0);
}

TEST_F(CrosswordGeneratorTest, CrosswordsTooLargeForTheBoardAreBuiltAgainUntilOneFits) {
  UseDictionary();
  int retried = 0;
  for (int run = 0; run < 40; ++run) {
    int attempts = 0;
    ASSERT_TRUE(CrosswordFit::Fit(generator, 8, run, &attempts));
    retried += attempts > 1;
    ASSERT_EQ(generator.GetWords().size(), 8u);
    for (const auto& c : board().charsList) {
      ASSERT_GE(c->x, -4);
      ASSERT_LE(c->x, 4);
      ASSERT_GE(c->y, -4);
      ASSERT_LE(c->y, 4);
    }
    // Along y a word now reads downwards: its y falls.
    for (const Word& w : generator.GetWords())
      EXPECT_TRUE(w.chars[1]->x == w.chars[0]->x + 1 || w.chars[1]->y == w.chars[0]->y - 1);
  }
  EXPECT_GT(retried, 0);

  // A chain whose words only meet end to end always makes a staircase: with five words it spans ten
  // positions one way, so no attempt fits; four words (seven each way) fit.
  Use({"甲乙丙丁", "丁戊己庚", "庚辛壬癸", "癸子丑寅", "寅卯辰巳", "巳午未申", "申酉戌亥"});
  int attempts = 0;
  EXPECT_FALSE(CrosswordFit::Fit(generator, 5, 1, &attempts));
  EXPECT_EQ(attempts, CrosswordFit::kMaxAttempts);
  EXPECT_TRUE(engine::Log::HistoryContains("no crossword of 5 words fitted"));
  EXPECT_TRUE(CrosswordFit::Fit(generator, 4, 1, &attempts));
  EXPECT_FALSE(CrosswordFit::Fit(generator, 1, 1, &attempts));
  EXPECT_EQ(attempts, 0);
}

TEST_F(CrosswordGeneratorTest, BlanksCoverEveryIdiomOnceThenFillUpToTheNumberWanted) {
  struct Case {
    std::vector<std::vector<int>> cells;
    int spaceNum;
    size_t blanks;
  };
  const std::vector<Case> cases{
      {{{1, 2, 3, 4}, {4, 5, 6, 7}}, 0, 2},  // one per idiom even when fewer are wanted
      {{{1, 2, 3, 4}, {4, 5, 6, 7}}, 5, 5},  // then random ones up to the number wanted
      {{{1, 2, 3, 4}}, 9, 4},                // no more than the cells
      {{{1}, {1}}, 0, 1},                    // an idiom whose cells are all blanks already gets none
      {{{1, 2}, {2, 1}}, 6, 2},
      {{}, 3, 0},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    for (int run = 0; run < 20; ++run) {
      std::vector<int> blanks = CrosswordFit::CreateBlank(cases[i].cells, cases[i].spaceNum);
      EXPECT_EQ(blanks.size(), cases[i].blanks) << "case " << i;
      EXPECT_EQ(std::set<int>(blanks.begin(), blanks.end()).size(), blanks.size()) << "case " << i;
      for (const auto& idiom : cases[i].cells)
        EXPECT_TRUE(
            std::any_of(idiom.begin(), idiom.end(),
                        [&](int c) { return std::find(blanks.begin(), blanks.end(), c) != blanks.end(); }))
            << "case " << i;
    }
  }
}

}  // namespace
