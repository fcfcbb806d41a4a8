#pragma once
// Whether a level file can be played, and if not every reason why. The board's loader runs it on each
// file before it shows it, and the content check on every file it is given, so the game never plays a
// level the check would refuse.
//
// A playable level: a list of idioms, each a known dictionary id (no id twice) of a four-character
// word; four cells on the board in one straight contiguous line, read left to right or top to bottom;
// a whole-number blank mark per cell (1 = blank, any other value leaves the character shown) and at
// least one blank (an idiom without one is never judged, so the level could never end); a cell where
// idioms cross carries the same character in each and is a blank in all of them or in none; two idioms
// share one cell at most; and the tray, one candidate per blank, holds them all.
#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

class LevelValidator {
 public:
  // The tray shows three rows of six candidates.
  static constexpr int kMaxBlanks = 18;

  // One reason: the field inside the file ("idioms[2].grids[3]"; "idioms" for the level as a whole)
  // and what is wrong with it.
  struct Fault {
    std::string field;
    std::string message;
    // "field: message".
    std::string ToString() const { return field + ": " + message; }
  };

  // The dictionary the ids point into: its size and the word of an id below it.
  struct Dictionary {
    size_t count = 0;
    std::function<std::string_view(size_t id)> word;
  };

  // Every reason the parsed level file cannot be played, in file order; empty when it can.
  static std::vector<Fault> Check(const nlohmann::json& level, const Dictionary& words);
};
