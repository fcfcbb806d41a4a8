#pragma once
// A tween of one value read and written through a getter and a setter: float, Vec2, Vec3 or Color.
// Every shortcut (move, scale, fade, fill ...) is one of these over the matching property.
#include <functional>

#include "engine/core/math.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

template <class T>
class ValueTween : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  ValueTween(Getter getter, Setter setter, T end, float duration);

  // The tween comes from `end` (or from current + end when relative) to the current value; the
  // starting value is set at once so nothing shows the end state during a delay.
  void From(bool relative) override;

  T startValue() const { return start_; }
  T endValue() const { return end_; }

 protected:
  bool Startup() override;
  void Render(float progress, long long loop, bool jump) override;
  void ReleaseValues() override;

 private:
  Getter getter_;
  Setter setter_;
  T setting_;  // the end value as given
  T start_{}, end_{}, change_{};
  bool isFrom_ = false;
};

extern template class ValueTween<float>;
extern template class ValueTween<Vec2>;
extern template class ValueTween<Vec3>;
extern template class ValueTween<Color>;

}  // namespace engine
