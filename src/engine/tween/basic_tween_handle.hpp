#pragma once
// The builder and control methods shared by TweenHandle and Sequence. A handle is a cheap shared
// reference: copies control the same tween, an empty handle ignores every call, and a handle may
// outlive its tween (it then reports it inactive).
//   DOAnchorPos(node, {0, 120}, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([] { ... });
#include <functional>
#include <memory>
#include <string>

#include "engine/tween/tween.hpp"

namespace engine {

template <class Self, class T = Tween>
class BasicTweenHandle {
 public:
  BasicTweenHandle() = default;
  explicit BasicTweenHandle(std::shared_ptr<T> tween) : tween_(std::move(tween)) {}

  Self& SetDelay(float seconds) {
    return Do([&](T& t) { t.SetDelay(seconds); });
  }
  Self& SetEase(Ease ease, float overshoot = Easing::kDefaultOvershoot,
                float period = Easing::kDefaultPeriod) {
    return Do([&](T& t) { t.SetEase(ease, overshoot, period); });
  }
  // A curve of its own: progress 0..1 in, eased progress out.
  Self& SetEase(std::function<float(float)> curve) {
    return Do([&](T& t) { t.SetEase(std::move(curve)); });
  }
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Do([&](T& t) { t.SetLoops(loops, type); });
  }
  // The end value is an offset from the start value.
  Self& SetRelative(bool relative = true) {
    return Do([&](T& t) { t.SetRelative(relative); });
  }
  // True: real time, unaffected by the engine's time scale (pause menus).
  Self& SetUpdate(bool unscaled) {
    return Do([&](T& t) { t.SetUnscaled(unscaled); });
  }
  // False keeps a completed tween alive so it can be rewound or restarted (it then needs a Kill).
  Self& SetAutoKill(bool autoKill) {
    return Do([&](T& t) { t.SetAutoKill(autoKill); });
  }
  Self& SetTimeScale(float scale) {
    return Do([&](T& t) { t.SetTimeScale(scale); });
  }
  Self& SetId(std::string id) {
    return Do([&](T& t) { t.SetId(std::move(id)); });
  }
  Self& SetTarget(TweenTarget target) {
    return Do([&](T& t) { t.SetTarget(std::move(target)); });
  }
  Self& SetLink(TweenTarget link) {
    return Do([&](T& t) { t.SetLink(std::move(link)); });
  }
  Self& From(bool relative = false) {
    return Do([&](T& t) { t.From(relative); });
  }

  Self& OnStart(std::function<void()> cb) {
    return Do([&](T& t) { t.OnStart(std::move(cb)); });
  }
  Self& OnUpdate(std::function<void()> cb) {
    return Do([&](T& t) { t.OnUpdate(std::move(cb)); });
  }
  Self& OnStepComplete(std::function<void()> cb) {
    return Do([&](T& t) { t.OnStepComplete(std::move(cb)); });
  }
  Self& OnComplete(std::function<void()> cb) {
    return Do([&](T& t) { t.OnComplete(std::move(cb)); });
  }
  Self& OnKill(std::function<void()> cb) {
    return Do([&](T& t) { t.OnKill(std::move(cb)); });
  }

  void Kill(bool complete = false) const {
    if (tween_) tween_->Kill(complete);
  }
  void Complete() const {
    if (tween_) tween_->Complete();
  }
  void Rewind(bool includeDelay = true) const {
    if (tween_) tween_->Rewind(includeDelay);
  }
  void Restart(bool includeDelay = true) const {
    if (tween_) tween_->Restart(includeDelay);
  }
  void Pause() const {
    if (tween_) tween_->Pause();
  }
  void Play() const {
    if (tween_) tween_->Play();
  }
  void TogglePause() const {
    if (tween_) tween_->TogglePause();
  }
  void Goto(float position, bool andPlay = false) const {
    if (tween_) tween_->Goto(position, andPlay);
  }

  bool IsActive() const { return tween_ && tween_->IsActive(); }
  bool IsPlaying() const { return tween_ && tween_->IsPlaying(); }
  bool IsComplete() const { return tween_ && tween_->IsComplete(); }
  float Elapsed(bool includeLoops = true) const { return tween_ ? tween_->Elapsed(includeLoops) : 0; }
  float Duration(bool includeLoops = true) const { return tween_ ? tween_->Duration(includeLoops) : 0; }
  int CompletedLoops() const { return tween_ ? tween_->CompletedLoops() : 0; }
  explicit operator bool() const { return tween_ != nullptr; }
  const std::shared_ptr<T>& tween() const { return tween_; }

 protected:
  template <class F>
  Self& Do(F&& f) {
    if (tween_) f(*tween_);
    return static_cast<Self&>(*this);
  }
  std::shared_ptr<T> tween_;
};

}  // namespace engine
