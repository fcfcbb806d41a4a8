#pragma once
// The one include for tweens: the shortcuts, handles, sequences and the DOTween front door over the
// current engine's TweenManager.
//   DOTween::To([&] { return volume; }, [&](float v) { volume = v; }, 0.f, 1.f);
//   Sequence s = DOTween::Sequence().SetLink(this);
//   DOTween::Kill(node);
#include <functional>
#include <string_view>

#include "engine/tween/node_tweens.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween_handle.hpp"
#include "engine/tween/tween_manager.hpp"

namespace engine {

class DOTween {
 public:
  // A tween of any property through a getter and a setter. The target, when given, guards the calls.
  static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end,
                        float duration, TweenTarget target = {});
  static TweenHandle To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                        float duration, TweenTarget target = {});
  static TweenHandle To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                        float duration, TweenTarget target = {});
  static TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                        float duration, TweenTarget target = {});

  // A new, empty sequence; it starts playing with the next tween phase.
  static engine::Sequence Sequence();
  // Runs a callback after a delay (a tween with nothing to change); link it to its owner.
  static TweenHandle DelayedCall(float delay, std::function<void()> callback, bool unscaled = false);

  static int Kill(const TweenTarget& target, bool complete = false);
  static int KillById(std::string_view id, bool complete = false);
  static int KillAll(bool complete = false);
  static int Complete(const TweenTarget& target);
  static bool IsTweening(const TweenTarget& target);
  static size_t PlayingCount();
  static size_t ActiveCount();
  static void Clear();
};

}  // namespace engine
