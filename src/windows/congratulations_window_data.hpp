#pragma once
// What the congratulations window is handed: what to do when the player confirms (may be empty).
// The main screen keeps one.
#include <functional>

#include "windows/ui_event_data.hpp"

class CongratulationsWindowData : public UIEventData {
 public:
  std::function<void()> confirm;
};
