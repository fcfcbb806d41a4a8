#pragma once
// What the tips window is handed: the panel to show, and for a failed exam the idiom that failed (its
// four characters) with its explanation. The exam engine, the exam entry screen and the online-reward
// button keep one each.
#include <string>

#include "windows/tips_type.hpp"
#include "windows/ui_event_data.hpp"

class TipsWindowData : public UIEventData {
 public:
  TipsType type = TipsType::ExamWin;
  std::string content;
  std::string expl;
};
