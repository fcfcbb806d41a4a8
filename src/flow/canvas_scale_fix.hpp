#pragma once
// Picks how the canvas scales to the screen when it is created: screens no taller than 1.35 times their
// width (4:3 and squarer) match the height (1); taller ones blend width and height equally (0.5). The
// scaler is the CanvasScaler on the same node.
#include "engine/core/component.hpp"

namespace engine {
class CanvasScaler;
}

class CanvasScaleFix : public engine::ComponentT<CanvasScaleFix> {
 public:
  static constexpr float kWideRatio = 1.35f;

  void Awake() override;
  // The match for a screen of that size.
  static float MatchFor(int width, int height);

  engine::CanvasScaler* CanvasScaler = nullptr;
};
