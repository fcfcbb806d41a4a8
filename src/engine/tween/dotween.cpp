/*
 * Creates tweens and passes bulk control on to whatever TweenManager::Current() returns at the
 * moment of each call. The To overloads meet in ToValue, which checks the callbacks, and then in
 * Launch, which sets the target and registers the tween; a sequence is registered directly. With
 * no current manager, creation gives an empty handle, on which chained calls do nothing, and the
 * bulk calls give 0 or false.
 */
#include "engine/tween/dotween.hpp"

#include "engine/core/log.hpp"
#include "engine/tween/value_tween.hpp"

namespace engine {
namespace {
TweenHandle Launch(std::shared_ptr<Tween> tween, TweenTarget target) {
  TweenManager* manager = TweenManager::Current();
  if (!manager) return {};
  // Set before Add, so the manager is never handed a tween that still lacks its target.
  tween->SetTarget(std::move(target));
  manager->Add(tween);
  return TweenHandle(std::move(tween));
}

template <class T>
TweenHandle ToValue(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                    TweenTarget target) {
  // Calling an empty std::function throws, so it is refused here, where the caller can still be
  // told, and not when the tween first runs.
  if (!getter || !setter) {
    Log::Warning("DOTween::To: needs a getter and a setter");
    return {};
  }
  return Launch(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration),
                std::move(target));
}
}  // namespace

TweenHandle DOTween::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                        float duration, TweenTarget target) {
  return ToValue<float>(std::move(getter), std::move(setter), end, duration, std::move(target));
}

TweenHandle DOTween::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                        float duration, TweenTarget target) {
  return ToValue<Vec2>(std::move(getter), std::move(setter), end, duration, std::move(target));
}

TweenHandle DOTween::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                        float duration, TweenTarget target) {
  return ToValue<Vec3>(std::move(getter), std::move(setter), end, duration, std::move(target));
}

TweenHandle DOTween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                        float duration, TweenTarget target) {
  return ToValue<Color>(std::move(getter), std::move(setter), end, duration, std::move(target));
}

// The return type needs its engine:: prefix because inside DOTween the plain name Sequence finds
// this method.
engine::Sequence DOTween::Sequence() {
  TweenManager* manager = TweenManager::Current();
  if (!manager) return {};
  auto sequence = std::make_shared<SequenceTween>();
  manager->Add(sequence);
  return engine::Sequence(std::move(sequence));
}

TweenHandle DOTween::DelayedCall(float delay, std::function<void()> callback, bool unscaled) {
  // The delay is the duration of a 0 to 1 tween whose setter drops the value: a delay of 2
  // completes, and so calls back, after 2 seconds of its own time. Everything is configured before
  // Launch registers it, and the target is left empty, so nothing ties the call to an owner unless
  // the caller links it.
  auto timer = std::make_shared<ValueTween<float>>([] { return 0.f; }, [](float) {}, 1.f, delay);
  timer->SetEase(Ease::Linear);
  timer->SetUnscaled(unscaled);
  timer->OnComplete(std::move(callback));
  return Launch(std::move(timer), {});
}

int DOTween::Kill(const TweenTarget& target, bool complete) {
  TweenManager* m = TweenManager::Current();
  // 0 is also the answer when there is no manager, so it does not prove that one was searched.
  return m ? m->Kill(target, complete) : 0;
}

int DOTween::KillById(std::string_view id, bool complete) {
  TweenManager* m = TweenManager::Current();
  return m ? m->KillById(id, complete) : 0;
}

int DOTween::KillAll(bool complete) {
  TweenManager* m = TweenManager::Current();
  return m ? m->KillAll(complete) : 0;
}

int DOTween::Complete(const TweenTarget& target) {
  TweenManager* m = TweenManager::Current();
  return m ? m->Complete(target) : 0;
}

bool DOTween::IsTweening(const TweenTarget& target) {
  TweenManager* m = TweenManager::Current();
  return m && m->IsTweening(target);
}

size_t DOTween::PlayingCount() {
  TweenManager* m = TweenManager::Current();
  return m ? m->PlayingCount() : 0;
}

size_t DOTween::ActiveCount() {
  TweenManager* m = TweenManager::Current();
  return m ? m->ActiveCount() : 0;
}

void DOTween::Clear() {
  if (TweenManager* m = TweenManager::Current()) m->Clear();
}

}  // namespace engine
