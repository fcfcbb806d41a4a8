/*
 * Checks a parsed level in two passes and collects faults instead of stopping at the first. The
 * first pass looks at each idiom alone and keeps what could be read in an Entry; the second
 * compares the entries cell by cell and pair by pair. Unreadable parts stay marked as unknown, so
 * that one fault does not set off misleading others. Only a missing or empty idiom list ends the
 * check early.
 */
#include "puzzle/level_validator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "puzzle/board_geometry.hpp"
#include "puzzle/idiom_text.hpp"

using nlohmann::json;

namespace {

using Fault = LevelValidator::Fault;
using Geometry = BoardGeometry;

// A whole number that fits an int, or nullopt.
std::optional<int> Int(const json& j) {
  if (j.is_number_integer() || j.is_number_unsigned()) {
    // The library counts unsigned numbers as integers too, so they are handled first and in their
    // own type; read as int64_t, a huge one could turn negative and pass. 3000000000 gives
    // nullopt, and so does 4.0, which is stored as a float.
    if (j.is_number_unsigned()) {
      const auto v = j.get<uint64_t>();
      if (v <= static_cast<uint64_t>(INT32_MAX)) return static_cast<int>(v);
      return std::nullopt;
    }
    const auto v = j.get<int64_t>();
    if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
  }
  return std::nullopt;
}

// The direction from one cell to the next of a word, when it is one step across or down.
std::optional<Geometry::Direction> ReadingStep(int from, int to) {
  // Left and up are not tried, so a word laid out backwards has no direction. From cell 40, right
  // is 49 and down is 39.
  for (Geometry::Direction d : {Geometry::Direction::Right, Geometry::Direction::Down})
    if (Geometry::Neighbour(from, d) == to) return d;
  return std::nullopt;
}

// What one idiom of the file claims, for the checks between idioms.
struct Entry {
  std::vector<std::string> chars;  // empty when the id is unusable
  std::vector<int> cells;          // -1 for a cell that is unusable
  std::vector<bool> blanks;        // parallel to cells, when the marks could be read
};

}  // namespace

std::vector<Fault> LevelValidator::Check(const json& level, const Dictionary& words) {
  std::vector<Fault> out;
  auto add = [&out](std::string field, std::string message) {
    out.push_back({std::move(field), std::move(message)});
  };
  auto it = level.is_object() ? level.find("idioms") : level.end();
  if (!level.is_object() || it == level.end() || !it->is_array()) {
    add("idioms", "missing or not a list of idioms");
    return out;
  }
  const json& idioms = *it;
  if (idioms.empty()) {
    add("idioms", "the level has no idioms");
    return out;
  }

  // One entry per idiom of the file, even for those skipped below, so an index here is also the
  // index in the fault's field name. A skipped idiom has no cells and drops out of the second
  // pass.
  std::vector<Entry> entries(idioms.size());
  std::map<int, size_t> idiomSeen;
  for (size_t i = 0; i < idioms.size(); ++i) {
    const json& e = idioms[i];
    // The field names are made only for a fault: a sound file costs no text.
    auto at = [i](std::string_view rest = {}) { return fmt::format("idioms[{}]{}", i, rest); };
    Entry& entry = entries[i];
    if (!e.is_object()) {
      add(at(), "not an idiom");
      continue;
    }
    auto idIt = e.find("idiomId");
    const std::optional<int> id = idIt == e.end() ? std::nullopt : Int(*idIt);
    std::string word;
    if (!id) {
      add(at(".idiomId"), "missing or not a whole number");
    } else if (*id < 0 || static_cast<size_t>(*id) >= words.count) {
      add(at(".idiomId"),
          fmt::format("unknown idiom id {} (the dictionary has {} entries)", *id, words.count));
    } else {
      word = std::string(words.word(static_cast<size_t>(*id)));
      // emplace keeps the first holder of an id: if idioms 0, 3 and 5 share one, the faults on 3
      // and 5 both point to idioms[0].
      auto [seen, fresh] = idiomSeen.emplace(*id, i);
      if (!fresh) add(at(".idiomId"), fmt::format("{} ({}) is idioms[{}] already", *id, word, seen->second));
      std::vector<std::string> chars = IdiomText::SplitChars(word);
      // Characters of a word with another length are not kept, so its crossings are not compared.
      if (chars.size() == 4)
        entry.chars = std::move(chars);
      else
        add(at(".idiomId"), fmt::format("{} ({}) has {} characters, not four", *id, word, chars.size()));
    }

    auto gIt = e.find("grids");
    if (gIt == e.end() || !gIt->is_array()) {
      add(at(".grids"), "missing or not a list of cells");
      continue;
    }
    const json& grids = *gIt;
    if (grids.size() != 4) add(at(".grids"), fmt::format("{} cells instead of four", grids.size()));
    for (size_t j = 0; j < grids.size(); ++j) {
      const std::optional<int> cell = Int(grids[j]);
      auto where = [&at, j] { return at(fmt::format(".grids[{}]", j)); };
      if (!cell) {
        add(where(), "not a whole number");
        // The placeholder keeps the cells in step with the characters and the blank marks, which
        // are matched by position.
        entry.cells.push_back(-1);
      } else if (!Geometry::IsCell(*cell)) {
        add(where(), fmt::format("the cell {} is off the board (0 to {})", *cell, Geometry::kCells - 1));
        entry.cells.push_back(-1);
      } else {
        for (size_t k = 0; k < j; ++k)
          if (entry.cells[k] == *cell) add(where(), fmt::format("the cell {} is listed twice", *cell));
        entry.cells.push_back(*cell);
      }
    }
    const std::vector<int>& cells = entry.cells;
    // One straight contiguous line, read left to right or top to bottom.
    if (cells.size() >= 2 && std::none_of(cells.begin(), cells.end(), [](int c) { return c < 0; })) {
      // The first two cells fix the direction and each later step must repeat it. For 40, 49, 58,
      // 57 the way is right, and the fault falls on grids[3] because 67 should follow 58. Without
      // a direction the first step already fails.
      const std::optional<Geometry::Direction> way = ReadingStep(cells[0], cells[1]);
      for (size_t j = 1; j < cells.size(); ++j) {
        if (way && Geometry::Neighbour(cells[j - 1], *way) == cells[j]) continue;
        add(at(fmt::format(".grids[{}]", j)),
            fmt::format("the cell {} does not follow the cell {} in one straight line read left to right or "
                        "top to bottom (a gap or a turn)",
                        cells[j], cells[j - 1]));
        // Only the first break is reported, as the cells behind it would often fail merely as a
        // consequence.
        break;
      }
    }

    auto sIt = e.find("selectedGrids");
    if (sIt == e.end() || !sIt->is_array()) {
      add(at(".selectedGrids"), "missing or not a list of blank marks");
      continue;
    }
    const json& marks = *sIt;
    if (marks.size() != grids.size())
      add(at(".selectedGrids"), fmt::format("{} blank marks for {} cells", marks.size(), grids.size()));
    bool readable = marks.size() == grids.size();
    bool anyBlank = false;
    for (size_t j = 0; j < marks.size(); ++j) {
      const std::optional<int> mark = Int(marks[j]);
      if (!mark) {
        add(at(fmt::format(".selectedGrids[{}]", j)), "not a whole number");
        readable = false;
        continue;
      }
      anyBlank = anyBlank || *mark == 1;
      entry.blanks.push_back(*mark == 1);
    }
    // An unreadable mark is skipped, which shifts those after it: 1, "x", 0 would leave two
    // entries with the 0 in the wrong place. Partial lists are therefore dropped.
    if (!readable) entry.blanks.clear();
    // Not reported for unreadable marks, since the missing one could be the blank.
    if (readable && !anyBlank)
      add(at(".selectedGrids"),
          "the idiom has no blank: it would never be judged, so the level could never end");
  }

  // Between idioms: crossings agree, two idioms share one cell at most, the tray holds the blanks.
  struct Claim {
    size_t idiom = 0;
    std::string c;  // empty when the claiming idiom's characters are unknown
    // Has three states: blank, shown, or nullopt when the marks could not be read.
    std::optional<bool> blank;
  };
  std::array<std::optional<Claim>, Geometry::kCells> claims;
  std::set<int> blanks;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& entry = entries[i];
    for (size_t j = 0; j < entry.cells.size(); ++j) {
      const int cell = entry.cells[j];
      if (cell < 0) continue;
      const std::string c = j < entry.chars.size() ? entry.chars[j] : std::string();
      const std::optional<bool> blank =
          j < entry.blanks.size() ? std::optional<bool>(entry.blanks[j]) : std::nullopt;
      // A set, so a crossing blank counts once: two idioms with three blanks each that share one
      // need five candidates, not six. Unknown marks are not counted.
      if (blank == true) blanks.insert(cell);
      auto& claim = claims[static_cast<size_t>(cell)];
      if (!claim) {
        claim = Claim{i, c, blank};
        continue;
      }
      if (claim->idiom == i) continue;  // listed twice, reported above
      if (!claim->c.empty() && !c.empty() && claim->c != c)
        add(fmt::format("idioms[{}].grids[{}]", i, j),
            fmt::format("the crossing cell {} is '{}' in idioms[{}] but '{}' in idioms[{}]", cell, claim->c,
                        claim->idiom, c, i));
      if (claim->blank && blank && *claim->blank != *blank)
        add(fmt::format("idioms[{}].selectedGrids[{}]", i, j),
            fmt::format(
                "the crossing cell {} is a blank in one of its idioms only (idioms[{}] and idioms[{}])", cell,
                claim->idiom, i));
      // The first idiom on a cell may have had an unusable id or marks; what a later one knows is
      // filled in, so that a third can still be compared.
      if (claim->c.empty()) claim->c = c;
      if (!claim->blank) claim->blank = blank;
    }
  }
  for (size_t i = 0; i < entries.size(); ++i)
    for (size_t k = 0; k < i; ++k) {
      // Counts the cells of one idiom that also occur in an earlier one, taking each pair once and
      // leaving out the -1 placeholders. 40, 49, 58, 67 and 49, 58, 67, 76 share three, which the
      // crossing checks alone could accept when the characters agree.
      int shared = 0;
      for (int cell : entries[i].cells)
        shared += cell >= 0 && std::count(entries[k].cells.begin(), entries[k].cells.end(), cell) > 0;
      if (shared > 1)
        add(fmt::format("idioms[{}].grids", i),
            fmt::format("shares {} cells with idioms[{}]; two idioms cross in one cell at most", shared, k));
    }
  if (static_cast<int>(blanks.size()) > kMaxBlanks)
    add("idioms", fmt::format("{} blanks: the tray holds {} candidates at most", blanks.size(), kMaxBlanks));
  return out;
}
