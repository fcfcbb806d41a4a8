#pragma once
// Validates a resource folder as the game reads it and reports every fault with its file and field; the
// content builder runs it on what it wrote, and idiom-ladder-content --check DIR on any folder.
//
// What a sound folder holds:
// - "idioms": the dictionary, every entry a four-character word, its pinyin one syllable per character
//   separated by single spaces, an explanation; no word twice.
// - Data/Level/Level_1 ... Level_N: every file playable as the board's loader judges it (LevelValidator,
//   shared with the loader, so the game never plays a level this check would refuse).
// - "examsNew": one question per dictionary idiom, in id order; the blank position 1 ... 4; two one-
//   character choices, the right one the idiom's character at the blank, the wrong one different and not
//   forming another dictionary idiom.
// - Data/Fame: the rank table; ids 1 ... N without gaps, a title each, thresholds rising from 0.
// - "name": the comma-separated marquee names, none empty or twice.
// - Lang/cn and Lang/en: translation tables with unique, non-empty keys and values, the same keys in both.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_violation.hpp"

class ContentCheck {
 public:
  // Fewest names the marquee needs to look varied.
  static constexpr int kMinNames = 100;

  // The dictionary as the other checks need it.
  struct Dictionary {
    std::vector<std::vector<std::string>> chars;  // by id: the word's characters
    std::vector<std::string> words;               // by id
    bool Has(const std::string& word) const;
    std::vector<std::string> sorted;  // the words, sorted, for Has
  };

  // Every check on a folder; levelFiles = how many level files it must hold (Level_1 ... Level_levelFiles).
  static std::vector<ContentViolation> CheckFolder(const std::filesystem::path& dir, int levelFiles);

  // The single checks; `file` names the source in the reports. CheckDictionary returns what it could read.
  static Dictionary CheckDictionary(std::string_view text, const std::string& file,
                                    std::vector<ContentViolation>& out);
  static void CheckLevel(std::string_view text, const std::string& file, const Dictionary& dictionary,
                         std::vector<ContentViolation>& out);
  static void CheckExams(std::string_view text, const std::string& file, const Dictionary& dictionary,
                         std::vector<ContentViolation>& out);
  static void CheckFame(std::string_view text, const std::string& file, std::vector<ContentViolation>& out);
  static void CheckNames(std::string_view text, const std::string& file, std::vector<ContentViolation>& out);
  // Checks one table; returns its keys (empty when it cannot be read).
  static std::vector<std::string> CheckLang(std::string_view text, const std::string& file,
                                            std::vector<ContentViolation>& out);

  // The file of a resource path inside `dir`, trying the extensions the game's loader tries, or empty.
  static std::filesystem::path Resolve(const std::filesystem::path& dir, const std::string& path);
};
