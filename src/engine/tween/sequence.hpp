#pragma once
// The handle to a sequence: a timeline built from tweens, intervals and callbacks.
//   Sequence s = DOTween::Sequence();
//   s.Append(DOScale(node, 1.2f, 0.1f)).Append(DOScale(node, 1.f, 0.1f)).AppendInterval(0.5f)
//    .AppendCallback([] { ... }).SetLoops(2, LoopType::Yoyo);
#include "engine/tween/basic_tween_handle.hpp"
#include "engine/tween/sequence_tween.hpp"
#include "engine/tween/tween_handle.hpp"

namespace engine {

class Sequence : public BasicTweenHandle<Sequence, SequenceTween> {
 public:
  using BasicTweenHandle::BasicTweenHandle;

  Sequence& Append(const TweenHandle& tween);
  Sequence& Join(const TweenHandle& tween);
  Sequence& Insert(float time, const TweenHandle& tween);
  Sequence& Prepend(const TweenHandle& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float time, std::function<void()> callback);

  // A sequence can be nested in another one, or kept as a plain handle.
  operator TweenHandle() const { return TweenHandle(tween_); }  // NOLINT
};

}  // namespace engine
