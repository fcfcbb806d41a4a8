#pragma once
// The engine's test scene: the start button fills the blank tile with its character (and takes it
// back on the next press), so a window shows input, text and tweens working together.
#include "engine/core/component.hpp"

namespace engine {
class Button;
class Image;
class Node;
}  // namespace engine

class EngineTestScene : public engine::ComponentT<EngineTestScene> {
 public:
  void Awake() override;
  bool filled() const { return filled_; }

 private:
  void Toggle();
  engine::Node* blank_ = nullptr;
  engine::Node* character_ = nullptr;
  bool filled_ = false;
};
