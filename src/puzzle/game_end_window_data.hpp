#pragma once
// What the level-complete window is handed: the idioms of the level just completed (copies: read their
// words, not their cells, which the next level reuses). Owned and reused by the fill controller; it is
// the window's record, so it derives from the window layer's marker.
#include <vector>

#include "puzzle/idiom.hpp"
#include "windows/ui_event_data.hpp"

struct GameEndWindowData : UIEventData {
  std::vector<Idiom> idioms;
};
