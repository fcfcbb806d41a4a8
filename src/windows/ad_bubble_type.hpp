#pragma once
// The gift of an ad bubble: ingots (元宝) or lives (体力).
#include <cstdint>

enum class AdBubbleType : int32_t {
  gold = 0,
  lives = 1,
};
