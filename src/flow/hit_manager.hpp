#pragma once
// The combo counter of the fill game: idioms solved less than about 2.8 s apart count up one combo. Each
// solved idiom calls ShowHit, which shows the panel, counts, restarts the countdown of hitcountdown
// seconds and pops the panel's parts; every frame the slider shows the time left, and at 0.2 s left the
// combo ends (StopHit).
//
// Its nodes, found below this component's node in Awake:
//   "hit"              the combo panel, hidden while no combo runs
//   "hit/hit_1" … "hit/hit_3"  the panel's three decoration parts
//   "hit/hitTimes"     Text    the combo count
//   "hit/hitWaitTime"  Slider  the time left in the combo window
#include "engine/core/component.hpp"

namespace engine {
class Slider;
class Text;
}  // namespace engine

class HitManager : public engine::ComponentT<HitManager> {
 public:
  // The combo ends when this little of its window is left.
  static constexpr float kStopAt = 0.2f;
  static constexpr float kPopDuration = 0.2f;
  static constexpr float kPopScale = 1.5f;

  // The HitManager of the running scene; null before its Awake and after its destruction.
  static HitManager* Instance;

  HitManager() = default;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // One solved idiom.
  void ShowHit();
  void StopHit();

  engine::Node* hit = nullptr;
  engine::Text* hitTimes = nullptr;
  engine::Slider* hitWaitTime = nullptr;
  engine::Node* hit_1 = nullptr;
  engine::Node* hit_2 = nullptr;
  engine::Node* hit_3 = nullptr;
  float countdown = 0;
  bool startHit = false;
  int hitNum = 0;
};
