/*
 * Turns the text of a designer table into rows keyed by id. ParseTable walks the lines, SplitCells
 * cuts each into cells, and the row builder it is handed makes the typed row. GetParsedValue
 * converts one cell by its field type with the strict number readers above it. Bad rows are logged
 * and skipped, so one mistake does not cost the rest of the table. The cells are views into the
 * table text, which must stay alive while its rows are built.
 */
#include "tables/template_service.hpp"

#include <utf8.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace Template {

namespace {

// Compares characters directly, as std::isspace must not be given the negative values that UTF-8
// bytes can have in a plain char.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// ASCII white space and the ideographic space U+3000, which designers' sheets sometimes carry.
std::string_view Trim(std::string_view s) {
  constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
  // Loops over both kinds of space together, since they can alternate at the edge.
  for (;;) {
    if (!s.empty() && IsSpace(s.front())) {
      s.remove_prefix(1);
    } else if (s.substr(0, 3) == kIdeographicSpace) {
      s.remove_prefix(3);
    } else {
      break;
    }
  }
  for (;;) {
    if (!s.empty() && IsSpace(s.back())) {
      s.remove_suffix(1);
    } else if (s.size() >= 3 && s.substr(s.size() - 3) == kIdeographicSpace) {
      s.remove_suffix(3);
    } else {
      break;
    }
  }
  return s;
}

// Characters, not bytes: "名" is one. Invalid UTF-8 counts its bytes.
size_t CharacterCount(std::string_view s) {
  // Checked first because utf8::distance throws on invalid input.
  if (utf8::find_invalid(s.begin(), s.end()) != s.end()) return s.size();
  return static_cast<size_t>(utf8::distance(s.begin(), s.end()));
}

// Accepts only text that is a number to its end: " +7 " gives 7, while "12x" and out-of-range
// values fail and leave out untouched. The plus sign is removed by hand because std::from_chars
// does not take one.
bool ParseInt(std::string_view text, int& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

bool ParseFloat(std::string_view text, float& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  // Read as a double so the range can be tested before narrowing; std::from_chars also accepts
  // "inf" and "nan", which isfinite rejects.
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      std::fabs(value) > std::numeric_limits<float>::max())
    return false;
  out = static_cast<float>(value);
  return true;
}

}  // namespace

// "Template.TemplateData.FameObject" loses "Object", then everything up to its last dot, and
// becomes "Data/Fame". "Object" is removed wherever it occurs, so two type names differing only by
// it would share a table.
std::string TemplateResourceName(std::string_view fullTypeName) {
  std::string name(fullTypeName);
  for (size_t at; (at = name.find("::")) != std::string::npos;) name.replace(at, 2, ".");
  for (size_t at; (at = name.find("Object")) != std::string::npos;) name.erase(at, 6);
  std::string_view trimmed = Trim(name);
  if (auto dot = trimmed.rfind('.'); dot != std::string_view::npos) trimmed.remove_prefix(dot + 1);
  return "Data/" + std::string(trimmed);
}

// An empty cell is not an error: it reads as -1 for numbers and as a single 0 for an array. An
// unreadable number also gives -1 but fills error, if the caller passed one.
ParsedValue TemplateService::GetParsedValue(FieldType type, std::string_view text, std::string* error) {
  switch (type) {
    case FieldType::Int: {
      if (text.empty()) return -1;
      int value = 0;
      if (ParseInt(text, value)) return value;
      if (error) *error = "'" + std::string(text) + "' is not a whole number";
      return -1;
    }
    case FieldType::Float: {
      if (text.empty()) return -1.f;
      float value = 0;
      if (text.find('%') != std::string_view::npos) {
        std::string spaced(text);
        // The sign becomes a space that ParseFloat trims, so "50%" reads as 50 and returns 0.5.
        for (char& c : spaced)
          if (c == '%') c = ' ';
        if (ParseFloat(spaced, value)) return value / 100.f;
      } else if (ParseFloat(text, value)) {
        return value;
      }
      if (error) *error = "'" + std::string(text) + "' is not a number";
      return -1.f;
    }
    case FieldType::IntArray: {
      if (text.empty()) return std::vector<int>{0};
      std::vector<int> values;
      size_t start = 0;
      for (;;) {
        size_t hash = text.find('#', start);
        std::string_view piece =
            text.substr(start, hash == std::string_view::npos ? text.npos : hash - start);
        int value = 0;
        // An empty or unreadable piece becomes 0 without an error and keeps its place: "3##8"
        // gives {3, 0, 8}.
        values.push_back(ParseInt(piece, value) ? value : 0);
        if (hash == std::string_view::npos) break;
        start = hash + 1;
      }
      return values;
    }
    case FieldType::String:
      break;
  }
  return std::string(text);
}

// Knows no quoting, so a comma always separates. Empty cells are kept to hold the column numbers
// steady: "1,,5" gives three cells.
std::vector<std::string_view> TemplateService::SplitCells(std::string_view line) {
  std::vector<std::string_view> cells;
  size_t start = 0;
  for (;;) {
    size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      cells.push_back(line.substr(start));
      return cells;
    }
    cells.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

TemplateService::Table TemplateService::ParseTable(std::string_view text, std::string_view typeName,
                                                   RowBuilder build) {
  const std::string tableName = TemplateResourceName(typeName);
  Table table;
  size_t lineStart = text.find('\n');  // line 1 is the header
  int lineNumber = 1;
  // Here lineStart is the newline before the row, so text without a newline holds no rows and a
  // last line without one is still read.
  while (lineStart != std::string_view::npos) {
    ++lineStart;
    ++lineNumber;
    size_t lineEnd = text.find('\n', lineStart);
    std::string_view line = text.substr(lineStart, lineEnd == text.npos ? text.npos : lineEnd - lineStart);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A line with fewer than two characters ends the table; rows below it are not read.
    if (CharacterCount(Trim(line)) < 2) break;
    // Moved on before the row is built, so that each continue below goes to the next line.
    lineStart = lineEnd;

    std::string error;
    std::shared_ptr<TemplateData::TemplateObject> row = build(SplitCells(line), &error);
    if (!row) {
      engine::Log::Errorf("[TemplateService] {} line {}: {}; the row is skipped", tableName, lineNumber,
                          error);
      continue;
    }
    // emplace leaves an existing entry alone, so the first row with an id wins.
    if (!table.emplace(row->id, row).second) {
      engine::Log::Errorf(
          "[TemplateService] {} line {}: the id {} is already in the table; the row is skipped", tableName,
          lineNumber, row->id);
      continue;
    }
  }
  return table;
}

void TemplateService::LogNotLoaded(std::string_view typeName) {
  engine::Log::Error("The data is not loaded yet ==>  " + std::string(typeName));
}

void TemplateService::LogNoRow(std::string_view typeName, int id) {
  engine::Log::Error("No data of this section ==>  " + std::string(typeName) + "    " + std::to_string(id));
}

}  // namespace Template
