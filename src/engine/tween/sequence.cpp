/*
 * Passes each building call on to the SequenceTween through Do and returns a Sequence reference,
 * so calls can be chained. The bool results are ignored here: a refused tween leaves a warning and
 * the chain goes on.
 */
#include "engine/tween/sequence.hpp"

namespace engine {

Sequence& Sequence::Append(const TweenHandle& tween) {
  return Do([&](SequenceTween& s) { s.Append(tween.tween()); });
}

Sequence& Sequence::Join(const TweenHandle& tween) {
  return Do([&](SequenceTween& s) { s.Join(tween.tween()); });
}

Sequence& Sequence::Insert(float time, const TweenHandle& tween) {
  return Do([&](SequenceTween& s) { s.Insert(time, tween.tween()); });
}

Sequence& Sequence::Prepend(const TweenHandle& tween) {
  return Do([&](SequenceTween& s) { s.Prepend(tween.tween()); });
}

Sequence& Sequence::AppendInterval(float seconds) {
  return Do([&](SequenceTween& s) { s.AppendInterval(seconds); });
}

Sequence& Sequence::PrependInterval(float seconds) {
  return Do([&](SequenceTween& s) { s.PrependInterval(seconds); });
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  // The lambda captures the parameter by reference, so the move empties this call's own copy
  // instead of copying the function.
  return Do([&](SequenceTween& s) { s.AppendCallback(std::move(callback)); });
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
  return Do([&](SequenceTween& s) { s.InsertCallback(time, std::move(callback)); });
}

}  // namespace engine
