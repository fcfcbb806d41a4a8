#pragma once
// Reads what we author in content/: the dictionary (idioms.tsv), the marquee names (names.txt), the rank
// ladder (fame.csv) and the translations (lang.tsv). A fault names the file and the line.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/temp_idioms.hpp"

class ContentSource {
 public:
  // idioms.tsv: a header, then word, pinyin, explanation and source separated by tabs (the source may be
  // empty), most common first.
  static bool ReadDictionary(const std::filesystem::path& file, TempIdioms& out, std::string& error);
  // names.txt: one display name per line, then a closing line (the marquee shows the last element as it
  // is); blank lines and lines starting with '#' are skipped.
  static bool ReadNames(const std::filesystem::path& file, std::vector<std::string>& out, std::string& error);
  // lang.tsv: a header, then the Chinese text (the key, as the game writes it) and its English
  // translation separated by a tab.
  static bool ReadTranslations(const std::filesystem::path& file,
                               std::vector<std::pair<std::string, std::string>>& out, std::string& error);
  static bool ReadText(const std::filesystem::path& file, std::string& out, std::string& error);
  // The lines of a text, without their line ends.
  static std::vector<std::string> Lines(const std::string& text);
};
