#pragma once
// The look of one character cell of the exam: normal, wrong, right, or the blank awaiting an answer.
// The value is also the index of the cell's background in ExamGrid::fillSprites.
#include <cstdint>

enum class ExamState : int32_t {
  Static = 0,
  Fail = 1,
  Success = 2,
  Selection = 3,
};
