#pragma once
// What the idiom explanation window is handed: which idiom to explain. Each explanation item keeps one.
#include <cstdint>

#include "windows/ui_event_data.hpp"

class ExplainWindowData : public UIEventData {
 public:
  // A position in the idiom dictionary.
  int32_t idiomId = 0;
};
