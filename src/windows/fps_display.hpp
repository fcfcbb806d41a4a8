#pragma once
// The frame-rate label: counts frames and, each time more than updateInterval seconds of real time have
// passed since the last update, shows "FPS：" and the whole frames per second over that span on the Text
// of its node, then counts again. Template key: "updateInterval" (default 0.5).
#include "engine/core/component.hpp"

namespace engine {
class Text;
}

class FpsDisplay : public engine::ComponentT<FpsDisplay> {
 public:
  // A label in the top-left corner of `parent` (the game's persistent layer, for the --fps option).
  static FpsDisplay* Create(engine::Node* parent);

  static constexpr auto Properties() {
    return std::tuple{engine::Property("updateInterval", &FpsDisplay::updateInterval)};
  }
  void Awake() override;
  void Start() override;
  void Update() override;

  float updateInterval = 0.5f;
  engine::Text* text = nullptr;
  double lastInterval = 0;
  int frames = 0;
  float fps = 0;
};
