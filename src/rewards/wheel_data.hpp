#pragma once
// One slot of the lucky wheel: its picture (the image on its own node) and its label (the text of its
// child "Text").
#include "engine/core/component.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

class WheelData : public engine::ComponentT<WheelData> {
 public:
  void Awake() override;

  engine::Image* rewardIcon = nullptr;
  engine::Text* rewardDesc = nullptr;
};
