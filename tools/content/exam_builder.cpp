/*
 * Turns the idiom dictionary into two-choice questions and writes them as JSON. Build first
 * indexes the whole dictionary by word, by reading and by position, and then makes a second pass
 * that picks a wrong character for each idiom from those indexes. The passes cannot be merged,
 * because a candidate may come from an entry further down, or form one. The random draws share the
 * engine::Random state, so changing their order changes the questions a seed gives.
 */
#include "content/exam_builder.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/core/random.hpp"
#include "puzzle/idiom_text.hpp"

namespace {

// Cuts at spaces and drops empty pieces, so leading, doubled or trailing spaces add no syllable
// and an empty reading gives an empty list.
std::vector<std::string> Syllables(const std::string& pron) {
  std::vector<std::string> out;
  size_t start = 0;
  // The last piece has no space after it: at becomes the size, start becomes size + 1, and that
  // ends the loop.
  while (start <= pron.size()) {
    size_t at = pron.find(' ', start);
    if (at == std::string::npos) at = pron.size();
    if (at > start) out.push_back(pron.substr(start, at - start));
    start = at + 1;
  }
  return out;
}

// Evenly spread values 1 ... count over `n` questions, in random order.
std::vector<int> Spread(size_t n, int count) {
  // Cycling before the shuffle keeps the shares within one of each other: n = 6 and count = 4 give
  // 1 2 3 4 1 2.
  std::vector<int> values(n);
  for (size_t i = 0; i < n; ++i) values[i] = static_cast<int>(i % static_cast<size_t>(count)) + 1;
  std::shuffle(values.begin(), values.end(), engine::Random::Generator());
  return values;
}

}  // namespace

// Looks up whole characters rather than bytes, because an accented vowel takes several bytes in
// UTF-8. Characters outside the table pass through, and plain A-Z is lowered, so "Zhǎng" and
// "zhàng" share the key "zhang".
std::string ExamBuilder::Toneless(const std::string& syllable) {
  static const std::map<std::string, std::string> kPlain{
      {"ā", "a"}, {"á", "a"}, {"ǎ", "a"}, {"à", "a"}, {"ē", "e"}, {"é", "e"}, {"ě", "e"},
      {"è", "e"}, {"ī", "i"}, {"í", "i"}, {"ǐ", "i"}, {"ì", "i"}, {"ō", "o"}, {"ó", "o"},
      {"ǒ", "o"}, {"ò", "o"}, {"ū", "u"}, {"ú", "u"}, {"ǔ", "u"}, {"ù", "u"}, {"ǖ", "ü"},
      {"ǘ", "ü"}, {"ǚ", "ü"}, {"ǜ", "ü"}, {"ń", "n"}, {"ň", "n"}, {"ǹ", "n"}, {"ḿ", "m"}};
  std::string plain;
  for (const std::string& c : IdiomText::SplitChars(syllable)) {
    auto it = kPlain.find(c);
    std::string lower = it == kPlain.end() ? c : it->second;
    if (lower.size() == 1 && lower[0] >= 'A' && lower[0] <= 'Z')
      lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
    plain += lower;
  }
  return plain;
}

std::vector<ExamBuilder::Question> ExamBuilder::Build(const TempIdioms& dictionary) {
  const size_t n = dictionary.idioms.size();
  std::vector<std::vector<std::string>> chars(n), sounds(n);
  std::set<std::string> words;
  // Characters by their reading (with and without tone) and by their position in an idiom.
  std::map<std::string, std::set<std::string>> byTone, byPlain;
  std::array<std::set<std::string>, 4> byPosition;
  for (size_t i = 0; i < n; ++i) {
    const TempIdiom& entry = dictionary.idioms[i];
    // Entered before the length check, so words of other lengths count as dictionary words too.
    words.insert(entry.word);
    chars[i] = IdiomText::SplitChars(entry.word);
    sounds[i] = Syllables(entry.pron);
    if (chars[i].size() != 4) continue;
    for (size_t k = 0; k < 4; ++k) {
      byPosition[k].insert(chars[i][k]);
      // Character k is paired with syllable k, which holds only if there are four of each;
      // otherwise the entry still feeds byPosition but neither reading index.
      if (sounds[i].size() != 4) continue;
      byTone[sounds[i][k]].insert(chars[i][k]);
      byPlain[Toneless(sounds[i][k])].insert(chars[i][k]);
    }
  }
  std::vector<int> answers = Spread(n, 4), rights = Spread(n, 2);
  std::set<std::string> everyChar;
  for (const auto& of : byPosition) everyChar.insert(of.begin(), of.end());
  std::vector<Question> exams;
  exams.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    Question exam;
    exam.id = static_cast<int>(i);
    exam.answer = answers[i];
    exam.iright = rights[i];
    if (chars[i].size() != 4) {
      // Pushing the question even without choices keeps its id equal to its index, with iword left
      // empty.
      exams.push_back(exam);  // the checker reports the entry; the question stays in its place
      continue;
    }
    const size_t at = static_cast<size_t>(exam.answer - 1);
    const std::string& right = chars[i][at];
    // Refuses a character already in the idiom, which also rules out the right answer, and one
    // that would complete another dictionary word at the blank.
    auto fits = [&](const std::string& c) {
      if (std::find(chars[i].begin(), chars[i].end(), c) != chars[i].end()) return false;
      std::string formed;
      for (size_t k = 0; k < 4; ++k) formed += k == at ? c : chars[i][k];
      return words.count(formed) == 0;
    };
    std::vector<std::string> options;
    // Ordered from the closest match to the loosest. The pointers stay valid because std::map does
    // not move its elements when others are added.
    std::vector<const std::set<std::string>*> tiers;
    if (sounds[i].size() == 4) {
      tiers.push_back(&byTone[sounds[i][at]]);
      tiers.push_back(&byPlain[Toneless(sounds[i][at])]);
    }
    tiers.push_back(&byPosition[at]);
    tiers.push_back(&everyChar);
    for (const auto* tier : tiers) {
      for (const std::string& c : *tier)
        if (fits(c)) options.push_back(c);
      // Tiers are not mixed: a single fitting character of the same tone wins over many from a
      // looser tier.
      if (!options.empty()) break;
    }
    if (options.empty()) {
      exam.iword = {right};  // no character fits at all: the checker reports the question
    } else {
      std::string wrong =
          options[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(options.size())))];
      // Puts the right character at index iright - 1, so iright = 2 gives {wrong, right}.
      exam.iword =
          exam.iright == 1 ? std::vector<std::string>{right, wrong} : std::vector<std::string>{wrong, right};
    }
    exams.push_back(std::move(exam));
  }
  return exams;
}

std::string ExamBuilder::ToJson(const std::vector<Question>& questions) {
  // The ordered variant keeps keys in the order they are inserted; the default json type would
  // sort them by name.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Question& q : questions)
    list.push_back({{"id", q.id}, {"answer", q.answer}, {"iword", q.iword}, {"iright", q.iright}});
  nlohmann::ordered_json doc;
  doc["exams"] = std::move(list);
  return doc.dump() + "\n";
}
