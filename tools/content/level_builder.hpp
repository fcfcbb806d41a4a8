#pragma once
// Builds the shipped level files with the game's crossword generator. Difficulty rises over the levels
// played in order (1 ... 190): level 1 is two crossing idioms with one or two blanks; the idiom count, the
// share of blanks and the range of the dictionary drawn from grow until, at level 190, levels hold 6 to 8
// idioms with about half of their characters blank. Later files stay in that range and vary.
//
// Blanks: every idiom gets at least one (a crossing blank counts for both of its idioms; while blanks
// are few, crossings are preferred so that a single blank can serve two idioms), then random cells up to
// the level's share, each idiom keeping one shown character.
#include <vector>

#include "puzzle/level_data.hpp"

class Generator;

class LevelBuilder {
 public:
  // The plan of one level: idioms, blanks as a percentage of its cells, and how many of the most common
  // dictionary entries its words come from.
  struct Plan {
    int idioms = 2;
    int blankPercent = 15;
    int commonRange = 0;
  };
  // Level numbers up to this one are played in order and ramp up; later ones are drawn at random.
  static constexpr int kRampEnd = 190;
  // The most blanks a built level gets: a little below what the tray holds (LevelValidator::kMaxBlanks),
  // so a full tray stays rare.
  static constexpr int kMaxBlanks = 16;

  explicit LevelBuilder(Generator& generator) : generator_(generator) {}

  // The plan of `level` for a dictionary of `words` entries; draws its variation from engine::Random.
  static Plan PlanFor(int level, int words);
  // Builds the level file of `level`; false when the generator found no crossword (logged).
  bool Build(int level, LevelData& out);
  // Blank cells (sorted) for idioms over `cells`: every idiom covered, about `target` in all.
  static std::vector<int> ChooseBlanks(const std::vector<std::vector<int>>& cells, int target);

 private:
  Generator& generator_;
};
