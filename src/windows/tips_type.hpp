#pragma once
// Which panel the multi-purpose tips window shows.
#include <cstdint>

enum class TipsType : int32_t {
  ExamWin = 0,
  ExamFail = 1,
  ExitExam = 2,
  OnlineReward = 3,
  lives = 4,  // no panel
  RewardPreview = 5,
};
