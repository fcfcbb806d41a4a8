/*
 * Loads the authored files as raw bytes and turns the tabular ones into lists. The three parsing
 * readers share one path: ReadText fetches the content, Lines cuts it up, and the tab-separated
 * formats go through SplitTabs. Each clears its output once the file is read and stops at the
 * first bad line, so after a failure the output may hold the lines before it. Callers should use
 * the output only when the result is true.
 */
#include "content/content_source.hpp"

#include <fmt/format.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {

// Empty cells are kept, so a line ending in a tab still has its last cell; an idiom without a
// source therefore counts four cells.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells;
  size_t start = 0;
  while (true) {
    size_t at = line.find('\t', start);
    cells.push_back(line.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return cells;
    start = at + 1;
  }
}

// "\n" in a cell is a line break.
std::string Unescape(const std::string& cell) {
  std::string text;
  for (size_t i = 0; i < cell.size(); ++i) {
    // Other backslashes stay as they are, including one at the very end of the cell, which the
    // bounds test protects from reading past the text.
    if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
      text += '\n';
      ++i;
    } else {
      text += cell[i];
    }
  }
  return text;
}

}  // namespace

// Binary mode leaves line ends as they are in the file, and `out` is not touched when opening
// fails.
bool ContentSource::ReadText(const std::filesystem::path& file, std::string& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = fmt::format("{}: cannot be read", file.string());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

std::vector<std::string> ContentSource::Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  // A final line break does not produce an extra empty line: "a\r\nb\n" gives "a" and "b".
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool ContentSource::ReadDictionary(const std::filesystem::path& file, TempIdioms& out, std::string& error) {
  std::string text;
  if (!ReadText(file, text, error)) return false;
  out.idioms.clear();
  std::vector<std::string> lines = Lines(text);
  // Starts past the header at index 0; messages add 1 to give the line number an editor shows.
  for (size_t n = 1; n < lines.size(); ++n) {
    // Blank lines take no id, because ids come from positions in the output list.
    if (lines[n].empty()) continue;
    std::vector<std::string> cells = SplitTabs(lines[n]);
    if (cells.size() != 4) {
      error = fmt::format("{}:{}: {} cells; an entry is word, pinyin, explanation and source", file.string(),
                          n + 1, cells.size());
      return false;
    }
    // The initializers follow the member order of TempIdiom, not the column order: pinyin, word,
    // source, explanation.
    out.idioms.push_back(TempIdiom{cells[1], cells[0], cells[3], cells[2]});
  }
  if (out.idioms.empty()) {
    error = file.string() + ": no entries";
    return false;
  }
  return true;
}

bool ContentSource::ReadNames(const std::filesystem::path& file, std::vector<std::string>& out,
                              std::string& error) {
  std::string text;
  if (!ReadText(file, text, error)) return false;
  out.clear();
  for (const std::string& line : Lines(text)) {
    if (line.empty() || line[0] == '#') continue;
    // The names are later joined with commas, so one holding a comma would come back as two.
    if (line.find(',') != std::string::npos) {
      error = fmt::format("{}: \"{}\" holds a comma, which separates the names", file.string(), line);
      return false;
    }
    out.push_back(line);
  }
  // A file without names is accepted here, unlike an empty dictionary.
  return true;
}

bool ContentSource::ReadTranslations(const std::filesystem::path& file,
                                     std::vector<std::pair<std::string, std::string>>& out,
                                     std::string& error) {
  std::string text;
  if (!ReadText(file, text, error)) return false;
  out.clear();
  std::set<std::string> keys;
  std::vector<std::string> lines = Lines(text);
  for (size_t n = 1; n < lines.size(); ++n) {
    if (lines[n].empty() || lines[n][0] == '#') continue;
    std::vector<std::string> cells = SplitTabs(lines[n]);
    if (cells.size() != 2 || cells[0].empty() || cells[1].empty()) {
      error = fmt::format("{}:{}: a line is the Chinese text and its English, separated by one tab",
                          file.string(), n + 1);
      return false;
    }
    // Compared before unescaping, which gives the same answer: a raw line cannot hold a real line
    // break, so two different cells never unescape to the same text.
    if (!keys.insert(cells[0]).second) {
      error = fmt::format("{}:{}: \"{}\" is translated twice", file.string(), n + 1, cells[0]);
      return false;
    }
    out.emplace_back(Unescape(cells[0]), Unescape(cells[1]));
  }
  return true;
}
