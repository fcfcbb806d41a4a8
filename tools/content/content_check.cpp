/*
 * Checks the resource files one by one and gathers the faults in a single list instead of stopping
 * at the first. CheckFolder resolves and reads each file, then passes its text to the matching
 * check. The dictionary has to come first, because the level and exam checks look up words by id
 * in the structure it returns. Entries with faults keep their place there, so ids still match
 * positions. A check that meets an unusable value reports it and skips the comparisons that would
 * need it.
 */
#include "content/content_check.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "engine/resources/json_record.hpp"
#include "puzzle/idiom_text.hpp"
#include "puzzle/level_validator.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

void Add(std::vector<ContentViolation>& out, const std::string& file, std::string field,
         std::string message) {
  out.push_back({file, std::move(field), std::move(message)});
}

// A parse failure is reported with an empty field, as a fault of the whole file, so callers just
// return on nullopt without adding another.
std::optional<json> Parse(std::string_view text, const std::string& file,
                          std::vector<ContentViolation>& out) {
  std::string unreadable;
  auto value = engine::TryParseJson(text, unreadable, /*allowComments=*/false);
  if (!value) Add(out, file, "", unreadable);
  return value;
}

// Returns nullopt when the file cannot be opened; an empty file gives an empty string and goes on
// to its check.
std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Strips just these four ASCII characters, so a full-width space counts as text. Once a first
// other character is found, a last one exists too, and the second search needs no test.
std::string Trim(std::string_view s) {
  const char* space = " \t\r\n";
  size_t a = s.find_first_not_of(space);
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(space);
  return std::string(s.substr(a, b - a + 1));
}

// Keeps empty parts, which lets callers notice doubled or trailing separators: "a,,b" gives "a",
// "" and "b", and an empty text gives one empty part.
std::vector<std::string> Split(std::string_view s, char by) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t at = s.find(by, start);
    parts.emplace_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

// A whole number that fits an int, or nullopt.
std::optional<int> Int(const json& j) {
  // A number written as 3.0 is held as floating point and gives nullopt, even though its value is
  // whole.
  if (j.is_number_integer() || j.is_number_unsigned()) {
    auto v = j.get<int64_t>();
    if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
  }
  return std::nullopt;
}

std::string Field(const std::string& where, size_t i, const char* name) {
  return fmt::format("{}[{}].{}", where, i, name);
}

}  // namespace

bool ContentCheck::Dictionary::Has(const std::string& word) const {
  // The binary search relies on `sorted` being in std::string order, which CheckDictionary sets up
  // before it returns.
  return std::binary_search(sorted.begin(), sorted.end(), word);
}

fs::path ContentCheck::Resolve(const fs::path& dir, const std::string& path) {
  // The bare path is tried first and the first match wins, so with both "name.json" and "name.txt"
  // present the json file is taken. A directory of that name does not count, and the error code
  // keeps a failed lookup from throwing.
  for (const char* ext : {"", ".json", ".txt", ".csv", ".bytes"}) {
    fs::path file = dir / (path + ext);
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) return file;
  }
  return {};
}

// Returns an empty dictionary when the document has no usable list; otherwise one slot per entry,
// sound or not.
ContentCheck::Dictionary ContentCheck::CheckDictionary(std::string_view text, const std::string& file,
                                                       std::vector<ContentViolation>& out) {
  Dictionary dictionary;
  auto doc = Parse(text, file, out);
  if (!doc) return dictionary;
  if (!doc->is_object() || !doc->contains("idioms") || !(*doc)["idioms"].is_array()) {
    Add(out, file, "idioms", "missing or not a list of entries");
    return dictionary;
  }
  const json& entries = (*doc)["idioms"];
  if (entries.empty()) Add(out, file, "idioms", "the dictionary is empty");
  // Maps a word to the index where it first appears. emplace leaves an existing entry alone, so a
  // third copy is also reported against the first.
  std::map<std::string, size_t> firstOf;
  for (size_t i = 0; i < entries.size(); ++i) {
    const json& e = entries[i];
    std::string word;
    if (!e.is_object()) {
      Add(out, file, fmt::format("idioms[{}]", i), "not an entry");
    } else {
      // Reports a missing field and returns an empty text, which the later checks of that field
      // skip, so one cause does not give several faults. Text made of spaces is reported as empty
      // but returned as it is.
      auto text = [&](const char* key, bool required) -> std::string {
        auto it = e.find(key);
        if (it == e.end() || !it->is_string()) {
          Add(out, file, Field("idioms", i, key), "missing or not a text");
          return {};
        }
        std::string v = it->get<std::string>();
        if (required && Trim(v).empty()) Add(out, file, Field("idioms", i, key), "empty");
        return v;
      };
      word = text("word", true);
      std::string pron = text("pron", true);
      text("expl", true);
      text("source", false);
      std::vector<std::string> chars = IdiomText::SplitChars(word);
      if (!word.empty() && chars.size() != 4)
        Add(out, file, Field("idioms", i, "word"),
            fmt::format("\"{}\" has {} characters, not four", word, chars.size()));
      // A doubled, leading or trailing space shows up as an empty syllable. "yi er  san" splits
      // into four parts, one of them empty, so the count alone would accept it for a
      // four-character word and the `spaced` test is needed.
      std::vector<std::string> syllables = Split(pron, ' ');
      bool spaced =
          std::none_of(syllables.begin(), syllables.end(), [](const std::string& s) { return s.empty(); });
      if (!pron.empty() && (syllables.size() != chars.size() || !spaced))
        Add(out, file, Field("idioms", i, "pron"),
            fmt::format("\"{}\" is not one syllable per character of \"{}\" separated by single spaces", pron,
                        word));
      if (!word.empty()) {
        auto [it, fresh] = firstOf.emplace(word, i);
        if (!fresh)
          Add(out, file, Field("idioms", i, "word"),
              fmt::format("\"{}\" is entry {} already", word, it->second));
      }
    }
    // Runs for broken entries too, with an empty word if none was readable. Skipping them would
    // shift the ids of all later entries and produce false faults in levels and exams.
    dictionary.words.push_back(word);
    dictionary.chars.push_back(IdiomText::SplitChars(word));
  }
  // Sorted as a separate copy, because `words` must stay in id order.
  dictionary.sorted = dictionary.words;
  std::sort(dictionary.sorted.begin(), dictionary.sorted.end());
  return dictionary;
}

void ContentCheck::CheckLevel(std::string_view text, const std::string& file, const Dictionary& dictionary,
                              std::vector<ContentViolation>& out) {
  auto doc = Parse(text, file, out);
  if (!doc) return;
  // The lookup has no bounds check of its own, so an id passed to it must be below the count given
  // beside it. The views it returns point into `dictionary`, which outlives the call.
  const LevelValidator::Dictionary words{
      dictionary.words.size(), [&dictionary](size_t id) { return std::string_view(dictionary.words[id]); }};
  for (LevelValidator::Fault& fault : LevelValidator::Check(*doc, words))
    Add(out, file, std::move(fault.field), std::move(fault.message));
}

void ContentCheck::CheckExams(std::string_view text, const std::string& file, const Dictionary& dictionary,
                              std::vector<ContentViolation>& out) {
  auto doc = Parse(text, file, out);
  if (!doc) return;
  if (!doc->is_object() || !doc->contains("exams") || !(*doc)["exams"].is_array()) {
    Add(out, file, "exams", "missing or not a list of questions");
    return;
  }
  const json& exams = (*doc)["exams"];
  // A wrong count is reported once, and the questions that are there are still checked.
  if (exams.size() != dictionary.words.size())
    Add(out, file, "exams",
        fmt::format("{} questions for the {} idioms of the dictionary (one each)", exams.size(),
                    dictionary.words.size()));
  for (size_t i = 0; i < exams.size(); ++i) {
    const json& e = exams[i];
    const std::string at = fmt::format("exams[{}]", i);
    if (!e.is_object()) {
      Add(out, file, at, "not a question");
      continue;
    }
    // -1 stands for a value that is missing or unusable (already reported).
    auto number = [&](const char* key) -> int {
      auto it = e.find(key);
      std::optional<int> v = it == e.end() ? std::nullopt : Int(*it);
      if (!v) Add(out, file, at + "." + key, "missing or not a whole number");
      return v ? std::max(*v, -1) : -1;
    };
    int id = number("id"), answer = number("answer"), right = number("iright");
    // A misplaced id is reported here, yet if it lies within the dictionary the checks below go on
    // with the idiom it names.
    if (id >= 0 && id != static_cast<int>(i))
      Add(out, file, at + ".id", fmt::format("{} where the idiom {} is due", id, i));
    if (answer != -1 && (answer < 1 || answer > 4)) {
      Add(out, file, at + ".answer", fmt::format("{} is not a position 1 to 4", answer));
      // Marks the position as unusable, so it is never used as an index below.
      answer = -1;
    }
    auto wIt = e.find("iword");
    // Stays empty when the shape is wrong; the size test further down relies on that to skip the
    // comparison with the idiom.
    std::vector<std::string> choices;
    if (wIt == e.end() || !wIt->is_array() || wIt->size() != 2 ||
        !std::all_of(wIt->begin(), wIt->end(), [](const json& c) { return c.is_string(); })) {
      Add(out, file, at + ".iword", "not two choices");
    } else {
      for (const json& c : *wIt) choices.push_back(c.get<std::string>());
      for (size_t k = 0; k < choices.size(); ++k)
        if (IdiomText::CharCount(choices[k]) != 1)
          Add(out, file, fmt::format("{}.iword[{}]", at, k),
              fmt::format("\"{}\" is not one character", choices[k]));
      if (choices[0] == choices[1]) Add(out, file, at + ".iword", "both choices are the same");
    }
    if (right != -1 && (right < 1 || right > 2)) {
      Add(out, file, at + ".iright", fmt::format("{} is not a choice 1 or 2", right));
      right = -1;
    }
    // From here on the question is compared with its idiom, which needs a valid id, both positions
    // and two choices. Whatever passes this test can be used as an index.
    if (id < 0 || static_cast<size_t>(id) >= dictionary.words.size() || answer < 0 || right < 0 ||
        choices.size() != 2)
      continue;
    const auto& chars = dictionary.chars[static_cast<size_t>(id)];
    // CheckDictionary already reports a word of another length; skipping it keeps the indexes 0 to
    // 3 valid.
    if (chars.size() != 4) continue;
    // Positions in the file count from 1. With `right` 1 the given choice is index 0 and the wrong
    // one index 2 - 1 = 1; with `right` 2 they are 1 and 0.
    const std::string& correct = chars[static_cast<size_t>(answer - 1)];
    const std::string& given = choices[static_cast<size_t>(right - 1)];
    const std::string& wrong = choices[static_cast<size_t>(2 - right)];
    if (given != correct)
      Add(out, file, fmt::format("{}.iword[{}]", at, right - 1),
          fmt::format("the right choice is '{}' but {} has '{}' at position {}", given,
                      dictionary.words[static_cast<size_t>(id)], correct, answer));
    // Rebuilds the idiom with the wrong choice in the blank: for answer 3 it is characters 1 and
    // 2, the wrong choice, then character 4.
    std::string formed;
    for (size_t k = 0; k < 4; ++k) formed += k == static_cast<size_t>(answer - 1) ? wrong : chars[k];
    // If the wrong choice equals the correct character, the formed word is the idiom itself and
    // would be found in the dictionary, so that case is left out here.
    if (wrong != correct && dictionary.Has(formed))
      Add(out, file, fmt::format("{}.iword[{}]", at, 2 - right),
          fmt::format("the wrong choice '{}' forms the dictionary idiom {}", wrong, formed));
  }
}

void ContentCheck::CheckFame(std::string_view text, const std::string& file,
                             std::vector<ContentViolation>& out) {
  std::vector<std::string> lines = Split(text, '\n');
  // Counts the rows with enough cells and doubles as the id expected next. It goes up before the
  // id is parsed, so a row with an unreadable id still uses up its rank.
  int rows = 0;
  int previous = -1;
  for (size_t n = 1; n < lines.size(); ++n) {  // line 1 is the header
    std::string line = lines[n];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A blank line, or one with fewer than two bytes after trimming, ends the table; lines below
    // it are not looked at.
    if (line.empty() || Trim(line).size() < 2) break;
    const std::string at = fmt::format("line {}", n + 1);
    std::vector<std::string> cells = Split(line, ',');
    if (cells.size() < 3) {
      Add(out, file, at, fmt::format("{} cells; a rank has id, fame and levelId", cells.size()));
      continue;
    }
    ++rows;
    int id = 0, level = 0;
    // std::stoi stops at the first character it cannot use, and `used` tells where. "12 " passes,
    // while "12x" leaves "x" and throws into the same handler as text without digits or a value
    // too large for an int.
    try {
      size_t used = 0;
      id = std::stoi(cells[0], &used);
      if (Trim(cells[0].substr(used)).size()) throw std::invalid_argument("trailing");
    } catch (const std::exception&) {
      Add(out, file, at + " id", fmt::format("\"{}\" is not a whole number", cells[0]));
      continue;
    }
    if (id != rows)
      Add(out, file, at + " id", fmt::format("{} where the rank {} is due (ids run 1 to N)", id, rows));
    if (Trim(cells[1]).empty()) Add(out, file, at + " fame", "the rank has no title");
    try {
      size_t used = 0;
      level = std::stoi(cells[2], &used);
      if (Trim(cells[2].substr(used)).size()) throw std::invalid_argument("trailing");
    } catch (const std::exception&) {
      Add(out, file, at + " levelId", fmt::format("\"{}\" is not a whole number", cells[2]));
      // Leaves `previous` as it was, so the next row is compared with the last threshold that
      // could be read.
      continue;
    }
    if (rows == 1 && level != 0)
      Add(out, file, at + " levelId",
          fmt::format("the first rank is held from the start (0), not {}", level));
    if (rows > 1 && level <= previous)
      Add(out, file, at + " levelId",
          fmt::format("{} does not rise above the rank before ({})", level, previous));
    // Updated even after a fault, so each row is judged against its neighbour: in 0, 50, 40, 45
    // only 40 is reported.
    previous = level;
  }
  if (rows == 0) Add(out, file, "", "the rank table has no rows");
}

// The count at the end takes in every part between commas, faulty or repeated ones too. An empty
// text is one empty name, and so gives both an "empty" fault and a count fault.
void ContentCheck::CheckNames(std::string_view text, const std::string& file,
                              std::vector<ContentViolation>& out) {
  std::vector<std::string> names = Split(text, ',');
  std::set<std::string> seen;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const std::string at = fmt::format("name {}", i + 1);
    if (Trim(name).empty())
      Add(out, file, at, "empty");
    else if (Trim(name) != name || name.find('\n') != std::string::npos)
      Add(out, file, at, fmt::format("\"{}\" has spaces or line breaks around it", name));
    else if (!seen.insert(name).second)
      Add(out, file, at, fmt::format("\"{}\" is listed twice", name));
  }
  if (static_cast<int>(names.size()) < kMinNames)
    Add(out, file, "", fmt::format("{} names; the marquee wants {} at least", names.size(), kMinNames));
}

// The returned keys are in file order without repeats. A key with an empty value is included, so
// the comparison of the two tables does not report it again as missing.
std::vector<std::string> ContentCheck::CheckLang(std::string_view text, const std::string& file,
                                                 std::vector<ContentViolation>& out) {
  std::vector<std::string> keys;
  auto doc = Parse(text, file, out);
  if (!doc) return keys;
  if (!doc->is_object() || !doc->contains("items") || !(*doc)["items"].is_array()) {
    Add(out, file, "items", "missing or not a list of translations");
    return keys;
  }
  if (doc->contains("fontPath") && !(*doc)["fontPath"].is_string()) Add(out, file, "fontPath", "not a text");
  std::map<std::string, size_t> firstOf;
  const json& items = (*doc)["items"];
  for (size_t i = 0; i < items.size(); ++i) {
    const json& item = items[i];
    const std::string at = fmt::format("items[{}]", i);
    if (!item.is_object() || !item.contains("key") || !item["key"].is_string() || !item.contains("value") ||
        !item["value"].is_string()) {
      Add(out, file, at, "not a key and a value");
      continue;
    }
    std::string key = item["key"].get<std::string>();
    if (key.empty()) Add(out, file, at + ".key", "empty");
    if (item["value"].get<std::string>().empty())
      Add(out, file, at + ".value", fmt::format("no translation of \"{}\"", key));
    auto [it, fresh] = firstOf.emplace(key, i);
    if (!fresh)
      Add(out, file, at + ".key", fmt::format("\"{}\" is items[{}] already", key, it->second));
    else
      keys.push_back(key);
  }
  return keys;
}

std::vector<ContentViolation> ContentCheck::CheckFolder(const fs::path& dir, int levelFiles) {
  std::vector<ContentViolation> out;
  // Sets `file` to the path found, extension included and relative to the folder, or to the
  // requested path when nothing matches, so reports can name it either way.
  auto read = [&](const std::string& path, std::string& file) -> std::optional<std::string> {
    fs::path found = Resolve(dir, path);
    file = found.empty() ? path : fs::relative(found, dir).generic_string();
    if (found.empty()) {
      Add(out, path, "", "the file is missing");
      return std::nullopt;
    }
    auto text = ReadFile(found);
    if (!text) Add(out, file, "", "the file cannot be read");
    return text;
  };
  std::string file;
  Dictionary dictionary;
  // If the dictionary is missing it stays empty, and the levels and exams are then checked against
  // zero words.
  if (auto text = read("idioms", file)) dictionary = CheckDictionary(*text, file, out);
  for (int n = 1; n <= levelFiles; ++n) {
    if (auto text = read("Data/Level/Level_" + std::to_string(n), file))
      CheckLevel(*text, file, dictionary, out);
  }
  if (auto text = read("examsNew", file)) CheckExams(*text, file, dictionary, out);
  if (auto text = read("Data/Fame", file)) CheckFame(*text, file, out);
  if (auto text = read("name", file)) CheckNames(*text, file, out);
  std::vector<std::string> cn, en;
  // Kept apart from `file`, which each read overwrites, because both names are needed after the
  // two tables are read.
  std::string cnFile, enFile;
  if (auto text = read("Lang/cn", cnFile)) cn = CheckLang(*text, cnFile, out);
  if (auto text = read("Lang/en", enFile)) en = CheckLang(*text, enFile, out);
  // Skipped when either table gave no keys, which would otherwise add one fault for each key of
  // the other. A missing key is reported against the table that lacks it.
  if (!cn.empty() && !en.empty()) {
    std::set<std::string> cnKeys(cn.begin(), cn.end()), enKeys(en.begin(), en.end());
    for (const auto& key : cn)
      if (!enKeys.count(key))
        Add(out, enFile, "items", fmt::format("no entry for \"{}\" (Lang/cn has one)", key));
    for (const auto& key : en)
      if (!cnKeys.count(key))
        Add(out, cnFile, "items", fmt::format("no entry for \"{}\" (Lang/en has one)", key));
  }
  return out;
}
