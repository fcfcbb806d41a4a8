#pragma once
// The visual state of a board cell (stored as its number).
enum class GridState : int {
  Static = 0,          // a given character, or a blank that has been solved
  Selection = 1,       // the blank that receives the next candidate
  Success = 2,         // solved, after the success pulse
  Fail = 3,            // holds a wrong candidate
  WaitInspection = 4,  // holds a candidate that has not been judged yet
  Alternative = 5,     // an empty blank that is not selected
};
