#pragma once
// The handle to a single tween, as the DO* shortcuts and DOTween::To return it.
#include "engine/tween/basic_tween_handle.hpp"

namespace engine {

class TweenHandle : public BasicTweenHandle<TweenHandle> {
 public:
  TweenHandle() = default;
  // Any tween (a sequence too) can be held as a TweenHandle.
  template <class T>
  TweenHandle(std::shared_ptr<T> tween) : BasicTweenHandle(std::move(tween)) {}  // NOLINT
};

}  // namespace engine
