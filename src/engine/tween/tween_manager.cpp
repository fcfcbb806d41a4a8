#include "engine/tween/tween_manager.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

namespace engine {

TweenManager::~TweenManager() {
  // The world is gone by now: let go of everything without a callback.
  for (auto& t : tweens_) t->Release();
  for (auto& t : added_) t->Release();
}

TweenManager* TweenManager::Current() {
  Engine* engine = Engine::Current();
  if (!engine) {
    static bool told = false;
    if (!told) Log::Error("tweens: there is no engine; tweens will not play");
    told = true;
    return nullptr;
  }
  return &engine->System<TweenManager>();
}

void TweenManager::Add(std::shared_ptr<Tween> tween) {
  if (tween) added_.push_back(std::move(tween));
}

void TweenManager::Tick(float deltaTime, float unscaledDeltaTime) {
  Sweep();
  if (!added_.empty()) {
    for (auto& t : added_) tweens_.push_back(std::move(t));
    added_.clear();
  }
  const float scaled = deltaTime * timeScale, unscaled = unscaledDeltaTime * timeScale;
  // By index: callbacks add to added_, never to tweens_, so the list stays put.
  for (size_t i = 0, n = tweens_.size(); i < n; ++i) {
    Tween* t = tweens_[i].get();
    if (t->killed_ || t->nested_) continue;
    std::shared_ptr<Tween> keep = tweens_[i];  // a callback may drop the last outside handle
    t->Update(scaled, unscaled);
  }
  Sweep();
}

void TweenManager::Sweep() {
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) {
    if (t->nested_) return true;  // its sequence drives it now
    if (!t->killed_) return false;
    t->Release();
    return true;
  });
}

template <class F>
int TweenManager::ForEach(const TweenTarget* target, std::string_view id, F&& f) {
  // A snapshot: the callbacks run by f may add, kill or clear tweens.
  std::vector<std::shared_ptr<Tween>> matching;
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list) {
      if (t->killed_ || t->nested_) continue;
      if (target && !t->target_.Matches(*target) && !t->link_.Matches(*target)) continue;
      if (!target && !id.empty() && t->id_ != id) continue;
      matching.push_back(t);
    }
  for (auto& t : matching) f(*t);
  return static_cast<int>(matching.size());
}

int TweenManager::Kill(const TweenTarget& target, bool complete) {
  if (target.empty()) return 0;
  return ForEach(&target, {}, [complete](Tween& t) { t.Kill(complete); });
}

int TweenManager::KillById(std::string_view id, bool complete) {
  if (id.empty()) return 0;
  return ForEach(nullptr, id, [complete](Tween& t) { t.Kill(complete); });
}

int TweenManager::KillAll(bool complete) {
  return ForEach(nullptr, {}, [complete](Tween& t) { t.Kill(complete); });
}

int TweenManager::Complete(const TweenTarget& target) {
  if (target.empty()) return 0;
  return ForEach(&target, {}, [](Tween& t) { t.Complete(); });
}

int TweenManager::Pause(const TweenTarget& target) {
  if (target.empty()) return 0;
  return ForEach(&target, {}, [](Tween& t) { t.Pause(); });
}

int TweenManager::Play(const TweenTarget& target) {
  if (target.empty()) return 0;
  return ForEach(&target, {}, [](Tween& t) { t.Play(); });
}

bool TweenManager::IsTweening(const TweenTarget& target) const {
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (t->IsPlaying() && !t->nested_ && (t->target_.Matches(target) || t->link_.Matches(target)))
        return true;
  return false;
}

size_t TweenManager::ActiveCount() const {
  size_t n = 0;
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (!t->killed_ && !t->nested_) ++n;
  return n;
}

size_t TweenManager::PlayingCount() const {
  size_t n = 0;
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (t->IsPlaying() && !t->nested_) ++n;
  return n;
}

void TweenManager::Clear() {
  // Marked only: a callback may be running (and be the one asking); the list is swept next phase.
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list) t->Drop();
}

}  // namespace engine
