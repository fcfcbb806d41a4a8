/*
 * Builds a level in three steps: PlanFor turns the level number into sizes, the crossword
 * generator places the idioms, and ChooseBlanks picks the cells to hide. Build ties them together
 * and passes the dictionary range to the generator through the global
 * GameplayConstants::CommonUse, which it sets for the fit and then puts back. Plan and blanks both
 * draw from engine::Random, so adding or moving a draw changes the levels that follow.
 */
#include "content/level_builder.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "player/gameplay_constants.hpp"
#include "puzzle/crossword_fit.hpp"
#include "puzzle/generator.hpp"

namespace {

// Piecewise linear through (level, value) points; integers only, so every build gives the same files.
template <size_t N>
int Ramp(const std::array<std::pair<int, int>, N>& points, int level) {
  // The points must rise in level; levels outside them take the first or last value.
  if (level <= points.front().first) return points.front().second;
  for (size_t i = 1; i < N; ++i) {
    auto [x1, y1] = points[i];
    if (level <= x1) {
      auto [x0, y0] = points[i - 1];
      // Multiplying before dividing keeps the fraction that integer division would lose. On
      // kIdioms, level 10 gives 20 + 10 * 9 / 19 = 24 tenths.
      return y0 + (y1 - y0) * (level - x0) / (x1 - x0);
    }
  }
  return points.back().second;
}

// Idioms (in tenths), blank share (percent) and dictionary range (entries) along the ramp.
constexpr std::array<std::pair<int, int>, 5> kIdioms{{{1, 20}, {20, 30}, {60, 42}, {120, 55}, {190, 70}}};
constexpr std::array<std::pair<int, int>, 5> kBlanks{{{1, 14}, {30, 22}, {90, 33}, {150, 43}, {190, 50}}};
// The last stretch climbs steeply: level 155 gives 1500 + 98500 * 35 / 70 = 50750. PlanFor cuts
// this to the dictionary's size.
constexpr std::array<std::pair<int, int>, 4> kRange{{{1, 400}, {60, 900}, {120, 1500}, {190, 100000}}};

}  // namespace

LevelBuilder::Plan LevelBuilder::PlanFor(int level, int words) {
  Plan plan;
  if (level <= 1) {
    plan = {2, 14, std::min(words, 400)};
  } else if (level < kRampEnd) {
    // Working in tenths lets the variation move a level between neighbouring counts. Level 60 has
    // 42, so the draw gives 36 to 48, which rounds to 4 or 5 idioms.
    int tenths = Ramp(kIdioms, level) + engine::Random::Range(-6, 7);
    plan.idioms = std::clamp((tenths + 5) / 10, 2, 8);
    plan.blankPercent = Ramp(kBlanks, level) + engine::Random::Range(-4, 5);
    plan.commonRange = std::min(words, Ramp(kRange, level));
  } else {
    plan.idioms = engine::Random::Range(6, 9);
    plan.blankPercent = engine::Random::Range(40, 56);
    plan.commonRange = words;
  }
  return plan;
}

// Works in two phases: first a blank for each idiom that has none, then random cells up to the
// target. The first phase ignores the target, so the result can exceed it; it can also fall short
// when no further cell is allowed.
std::vector<int> LevelBuilder::ChooseBlanks(const std::vector<std::vector<int>>& cells, int target) {
  // A crossing cell is listed under both of its idioms; the set counts it once.
  std::set<int> distinct;
  for (const auto& of : cells) distinct.insert(of.begin(), of.end());
  std::vector<int> all(distinct.begin(), distinct.end());
  std::set<int> blanks;
  auto idiomsOf = [&cells](int cell) {
    std::vector<size_t> in;
    for (size_t i = 0; i < cells.size(); ++i)
      if (std::find(cells[i].begin(), cells[i].end(), cell) != cells[i].end()) in.push_back(i);
    return in;
  };
  auto blanksIn = [&blanks](const std::vector<int>& of) {
    return static_cast<int>(
        std::count_if(of.begin(), of.end(), [&blanks](int c) { return blanks.count(c) > 0; }));
  };
  // A cell may become a blank while every idiom through it keeps a shown character.
  auto allowed = [&](int cell) {
    if (blanks.count(cell)) return false;
    // The + 1 stands for the candidate itself: an idiom of four cells with three blanks refuses a
    // fourth.
    for (size_t i : idiomsOf(cell))
      if (blanksIn(cells[i]) + 1 >= static_cast<int>(cells[i].size())) return false;
    return true;
  };
  // With fewer blanks than idioms, some blanks must serve two, so the loop below keeps just the
  // cells that cover the most uncovered idioms. Otherwise each allowed cell is an equal choice.
  const bool tight = target < static_cast<int>(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    // A blank chosen at a crossing for an earlier idiom may already cover this one.
    if (blanksIn(cells[i]) > 0) continue;
    std::vector<int> options;
    size_t best = 0;
    for (int cell : cells[i]) {
      if (!allowed(cell)) continue;
      size_t uncovered = 0;
      for (size_t k : idiomsOf(cell)) uncovered += blanksIn(cells[k]) == 0;
      // A better cell discards the weaker ones gathered so far; equal ones are kept, so the draw
      // is among the best. A crossing of two uncovered idioms scores 2, a plain cell 1.
      if (tight && uncovered > best) options.clear();
      if (!tight || uncovered >= best) {
        options.push_back(cell);
        best = std::max(best, uncovered);
      }
    }
    if (options.empty()) options = cells[i];  // never without a blank, even at the cost of a shown cell
    blanks.insert(options[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(options.size())))]);
  }
  while (static_cast<int>(blanks.size()) < target) {
    std::vector<int> options;
    for (int cell : all)
      if (allowed(cell)) options.push_back(cell);
    // Each cell is already blank or would hide an idiom completely, so a high target must not keep
    // the loop running.
    if (options.empty()) break;
    blanks.insert(options[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(options.size())))]);
  }
  return {blanks.begin(), blanks.end()};
}

// On failure out is left as it was.
bool LevelBuilder::Build(int level, LevelData& out) {
  const int words = static_cast<int>(generator_.wordsList.size());
  Plan plan = PlanFor(level, words);
  const int savedRange = GameplayConstants::CommonUse;
  GameplayConstants::CommonUse = plan.commonRange;
  bool fitted = CrosswordFit::Fit(generator_, plan.idioms, level);
  // Restored before the result is looked at, so the failure return does not leave the level's
  // range in the global.
  GameplayConstants::CommonUse = savedRange;
  if (!fitted) {
    engine::Log::Errorf("LevelBuilder: level {} found no crossword of {} idioms", level, plan.idioms);
    return false;
  }
  const std::vector<Word>& placed = generator_.GetWords();
  std::vector<std::vector<int>> cells = CrosswordFit::WordCells(placed);
  std::set<int> distinct;
  for (const auto& of : cells) distinct.insert(of.begin(), of.end());
  // Adding 50 rounds to the nearest whole: 22 cells at 33 percent give 776 / 100 = 7 blanks.
  int target = (static_cast<int>(distinct.size()) * plan.blankPercent + 50) / 100;
  target = std::clamp(target, 1, kMaxBlanks);
  out = CrosswordFit::ToLevelData(placed, ChooseBlanks(cells, target));
  return true;
}
