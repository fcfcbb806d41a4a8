// The idiom dictionary ("idioms"): read by the Generator the way the game starts it, and judged by the
// content checker.
#include <string>
#include <vector>

#include "content/content_check.hpp"
#include "fuzz_support.hpp"
#include "puzzle/generator.hpp"
#include "puzzle/idiom_text.hpp"
#include "puzzle/possible_word.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ResourceRoot root;
  static bool quiet = (fuzz::QuietLog(), true);
  (void)quiet;
  const std::string_view text = fuzz::AsText(data, size);

  std::vector<ContentViolation> violations;
  ContentCheck::CheckDictionary(text, "idioms", violations);

  root.Write("idioms.json", text);
  Generator generator;
  generator.LoadDictionary();
  for (size_t i = 0; i < generator.wordsList.size(); ++i) {
    const Word* word = generator.GetWord(static_cast<int>(i));
    fuzz::Require(word != nullptr && word->id == static_cast<int>(i), "an entry's id is its position");
  }
  fuzz::Require(generator.GetWord(-1) == nullptr, "no word below id 0");
  fuzz::Require(generator.GetWord(static_cast<int>(generator.wordsList.size())) == nullptr,
                "no word past the end");
  const Word* some = generator.RandomWord(1);
  fuzz::Require((some != nullptr) == generator.HasDictionary(), "a random word exactly when there are words");
  // The crossword generator finds words by a character at a position; the word just drawn must be found.
  if (some) {
    const auto chars = IdiomText::SplitChars(some->word);
    if (chars.size() == 4) {
      const Word* found = generator.GetPossibleWord(PossibleWord{2, chars[2]});
      fuzz::Require(found != nullptr && IdiomText::SplitChars(found->word).size() > 2 &&
                        IdiomText::SplitChars(found->word)[2] == chars[2],
                    "a word with the character at the position");
    }
  }
  return 0;
}
